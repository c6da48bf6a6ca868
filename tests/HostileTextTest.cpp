// Texts that break careless programs, through every text field of every window: each is stored
// and shown exactly, and nothing else in the file changes.
#include "app/DUVO.h"
#include "boards/ActionDlg.h"
#include "boards/FaultBoxes.h"
#include "boards/PcbDlg.h"
#include "boards/PcbsDlg.h"
#include "kit/ui/Bar.h"
#include "kit/ui/DropList.h"
#include "kit/ui/EditString.h"
#include "kit/ui/TableView.h"
#include "lists/GameDlg.h"
#include "lists/LocationDlg.h"
#include "lists/LocationsDlg.h"
#include "lists/LookupMAKERIDMAKER_NAME.h"
#include "lists/MakerDlg.h"
#include "lists/OriginDlg.h"
#include "lists/OriginsDlg.h"
#include "lists/PcbStateDlg.h"
#include "tests/support/BoardsFixture.h"
#include "tests/support/MenuPath.h"
#include "tests/support/Grids.h"
#include "tests/support/PcbsList.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/UserInput.h"
#include "tests/support/WriteAttempts.h"

#include <QAbstractButton>
#include <QKeySequence>
#include <QTest>
#include <QTextDocument>
#include <map>
#include <tuple>

namespace {

// One case of the parameterised test. The name becomes the last part of the test's name, so it has
// to be unique and made of letters and digits, as googletest demands; the text is what goes into
// the fields.
struct Hostile {
    const char* name;
    QString text;
};

// googletest finds this overload by argument-dependent lookup and uses it wherever it prints the
// parameter. Printing the name alone keeps a megabyte of text out of the test's output.
void PrintTo(const Hostile& h, std::ostream* os) {
    *os << h.name;
}

// Repeats a 17-character piece after a 6-character prefix until 2^20 characters are reached. The
// loop adds whole pieces, so it ends slightly above: 6 + 61,681 * 17 = 1,048,583 characters, with
// a trailing space that has to survive too.
QString Megabyte() {
    QString s = QStringLiteral("1 MB: ");
    while (s.size() < (1 << 20))
        s += QStringLiteral("O'Brien \"%_;:1;\" ");
    return s;
}

// Each entry is one run of the parameterised test. The Nul entry gives its length, 12 (6 + 1 + 5),
// because fromUtf16 without a length would stop at the NUL and leave only "before".
const std::vector<Hostile> texts = {
    {"Apostrophes", "O'Brien's 'B-board' ''"},
    {"DoubleQuotes", "Say \"hi\" \"\""},
    {"Percent", "100% %% %"},
    {"Underscore", "a_b __"},
    {"Semicolons", "one; two;;"},
    {"FaultEncoding", ":1;"},
    {"FaultPattern", "%1:1%"},
    {"Backslashes", "C:\\roms\\ \\' \\\" \\0 \\n"},
    {"DropTable", "'); drop table PCB; --"},
    {"DoubleQuotedDropTable", "\"); drop table PCB; --"},
    {"ParameterMarks", "? ?1 :name @x $y"},
    {"FormatMarks", "%s %d %n %1 %2 {0}"},
    {"Ampersands", "R&D & Co &&"},
    {"Markup", "<b>bold</b> &amp; <img src=x>"},
    {"Nul", QString::fromUtf16(u"before\0after", 12)},
    {"Emoji", "🎮🕹️ 👨‍🔧 👍🏽"},
    {"RightToLeft", "שלום עולם مرحبا \u202Eabc\u202C"},
    {"CombiningMarks", "e\u0301 Z\u0351\u0367\u0334 a\u0308\u0304"},
    {"Spaces", "  leading and trailing  "},
    {"OneMegabyte", Megabyte()},
};

// A field as the user fills it: typed key by key, or pasted where the keyboard can't send it (long
// texts, and a NUL, which Qt's editors drop when it is typed).
bool MustPaste(const QString& s) {
    // Exactly 100 characters are still typed. Of the texts above only Nul, for its character, and
    // OneMegabyte, for its length, are pasted.
    return s.size() > 100 || s.contains(QChar(0));
}

// A button's caption as drawn: "&&" shows one "&", a single "&" marks an access key and shows nothing.
QString Drawn(const QAbstractButton& b) {
    QString out;
    const QString t = b.text();
    for (int i = 0; i < t.size(); ++i) {
        // Skips the mark and lets the line below the branches append what follows it, so one
        // branch serves both cases: "&&" gives "&" and "&F" gives "F". Only a "&" at the very end
        // reaches the second branch and is dropped. "R&&D && Co" comes out as "R&D & Co".
        if (t[i] == QLatin1Char('&') && i + 1 < t.size())
            ++i;
        else if (t[i] == QLatin1Char('&'))
            continue;
        out += t[i];
    }
    return out;
}

// Equal texts; on a difference, where it starts rather than a megabyte of both.
::testing::AssertionResult Same(const QString& got, const QString& want) {
    if (got == want)
        return ::testing::AssertionSuccess();
    int i = 0;
    // Stops at the end of the shorter text, so when one is the beginning of the other the index is
    // the shorter size: "ab" against "abc" reports 2, with "" instead of "c". At most 40
    // characters of each are printed from there.
    while (i < got.size() && i < want.size() && got[i] == want[i])
        ++i;
    return ::testing::AssertionFailure()
           << "sizes " << got.size() << " and " << want.size() << ", first difference at " << i << ": \""
           << got.mid(i, 40).toStdString() << "\" instead of \"" << want.mid(i, 40).toStdString() << "\"";
}

::testing::AssertionResult Same(const kit::Value& got, const QString& want) {
    // A NULL fails in its own words instead of being compared as text, where it could be taken for
    // an empty string.
    if (got.IsNull())
        return ::testing::AssertionFailure() << "NULL";
    return Same(got.ToText(), want);
}

// What a tip shows.
QString TipText(const QWidget& w) {
    // Qt decides by the same test whether a tip is drawn as rich text. A plain tip is returned
    // untouched; a rich one is rendered first, so that "&lt;b&gt;" counts as the "<b>" a user
    // sees.
    if (!Qt::mightBeRichText(w.toolTip()))
        return w.toolTip();
    QTextDocument doc;
    doc.setHtml(w.toolTip());
    return doc.toPlainText();
}

// Every row of every table, by table and ID.
using Dump = std::map<QString, std::map<int64_t, std::vector<kit::Value>>>;

// The maker names' cache outlives the dialogs: each test moves the cache's clock on an hour, so
// that the names cached from the database of the test before are forgotten.
class FreshMakerNames {
public:
    FreshMakerNames() {
        // Static, so it is set from the real time once and then only moves forward, by 3,600
        // seconds for each object made. A plain local would start near the same time in each test,
        // and names cached moments before could still be fresh.
        static QDateTime now = QDateTime::currentDateTimeUtc();
        now = now.addSecs(3600);
        // The lambda needs no capture because the variable is static, and it stays valid after the
        // constructor returns. The clock stands still during a test and moves only when the next
        // object is made.
        LookupMAKERIDMAKER_NAME::Instance().SetClock([] { return now; });
    }
    ~FreshMakerNames() { LookupMAKERIDMAKER_NAME::Instance().SetClock({}); }
};

// Takes the schema and the rows before the main window exists, then lets a test work through the
// windows and compare. The helpers share the snapshot: NewId finds what was added by looking for
// IDs that are not in it.
class HostileTextTest : public BoardsFixture, public ::testing::WithParamInterface<Hostile> {
protected:
    // The base comes first, since it provides the database that is read here. The snapshot
    // precedes the main window, so a change made while that window is built would count as a
    // difference too.
    void SetUp() override {
        BoardsFixture::SetUp();
        schema = Rows("select type, name, tbl_name, sql from sqlite_master order by name");
        before = DumpAll();
        main = std::make_unique<DUVO>(session);
    }
    // The pasting branch uses insert() over a selection, which replaces the old content and obeys
    // the field's maximum length as a real paste does. The check right after it shows a cut text
    // at the field itself, before anything is stored.
    static void Fill(QLineEdit& edit, const QString& s) {
        if (MustPaste(s)) {
            edit.selectAll();
            edit.insert(s);
            EXPECT_TRUE(Same(edit.text(), s));
        } else {
            TypeInto(edit, s);
        }
    }

    // The same for a field of several lines. Selecting everything first makes both ways replace
    // the old content, and here the typed text is checked as well as the pasted one.
    static void Fill(QPlainTextEdit& edit, const QString& s) {
        edit.selectAll();
        if (MustPaste(s))
            edit.insertPlainText(s);
        else
            TypeText(edit, s);
        EXPECT_TRUE(Same(edit.toPlainText(), s));
    }

    // Rows are keyed by their first column, so each table listed must have its ID there. Table
    // names cannot be bound as SQL parameters, hence the arg().
    Dump DumpAll() {
        Dump out;
        for (const char* table : {"MAKER", "GAME", "PCB_TYPE", "PCB_STATE", "PCB_FAULT", "PCB", "PCB_ACTION",
                                  "LOCATION", "ORIGIN"})
            for (auto& row : Rows(QStringLiteral("select * from %1").arg(table)))
                out[table][row[0].ToInt64()] = row;
        return out;
    }

    // Runs `script` in the window that the main menu's `path` opens, then closes it.
    void InWindow(const QStringList& path, const QString& title,
                  const WindowScript& script) {
        // The script is registered before the menu item is chosen, because choosing it opens the
        // window. An ASSERT that fails inside the script leaves only the script, so the window is
        // still closed afterwards.
        ui.OnWindow(title, [&](QDialog& w) {
            w.show();
            script(w);
            w.findChild<QAbstractButton*>(QStringLiteral("BTN_Close"))->click();
        });
        // A failure here returns from this helper only; the test that called it goes on. The check
        // below it proves that the window did open and the script ran.
        ASSERT_TRUE(ChooseMenuItem(main->Menu(), path));
        EXPECT_FALSE(ui.Pending());
    }

    // The one new row of `table`, by the dump taken before.
    int64_t NewId(const QString& table) {
        // Compares the table's IDs now with those in the snapshot. None or several new rows fail
        // the test, but the caller still gets a value: 0 for none, the first one read for several.
        std::vector<int64_t> ids;
        for (const auto& row : Rows(QStringLiteral("select ID from %1").arg(table)))
            if (!before[table].count(row[0].ToInt64()))
                ids.push_back(row[0].ToInt64());
        EXPECT_EQ(ids.size(), 1u) << table.toStdString();
        return ids.empty() ? 0 : ids.front();
    }
    kit::Value Stored(const QString& column, const QString& table, int64_t id) {
        // The two-argument arg() replaces both places in one pass, which is enough for column and
        // table names; the ID is bound as a parameter.
        return Scalar(QStringLiteral("select %1 from %2 where ID = ?").arg(column, table), {id});
    }

    // Declared first, so the cache's clock is moved on before SetUp builds the main window, and is
    // taken off again only after that window is destroyed.
    FreshMakerNames names;
    ScriptedUi ui;
    // Held by pointer because it can be built only once SetUp has opened the database and taken
    // the snapshot.
    std::unique_ptr<DUVO> main;
    std::vector<std::vector<kit::Value>> schema;
    // Not constant: the test writes its one permitted change into it before the final comparison.
    Dump before;
};

// A text typed into one-line fields must come back whole; a field's default limit of 32767
// characters would cut it.
TEST_P(HostileTextTest, EveryTextFieldStoresAndShowsItExactly) {
    const QString s = GetParam().text;
    // The drop lists of the board editor show a game as its maker, " - " and its name. With both
    // set to "a_b __" the entry to choose is "a_b __ - a_b __".
    const QString game = s + QStringLiteral(" - ") + s;

    InWindow({"File", "Makers"}, "Makers list", [&](QDialog& w) {
        auto& d = dynamic_cast<MakerDlg&>(w);
        ASSERT_TRUE(tv::Choose(d.TAB_maker, "Add"));
        Fill(tv::EditorAt<kit::EditString>(d.TAB_maker, 0), s);
        QTest::keyClick(&tv::EditorAt<kit::EditString>(d.TAB_maker, 0), Qt::Key_Return);
        // The row is looked up by its text, so the test does not depend on where the table puts a
        // new row.
        const int row = tv::Find(d.TAB_maker, s, 0);
        ASSERT_GE(row, 0);
        EXPECT_TRUE(Same(tv::Shown(d.TAB_maker, row, 0), s));
    });
    const int64_t maker = NewId("MAKER");
    EXPECT_TRUE(Same(Stored("MAKER_NAME", "MAKER", maker), s));

    InWindow({"File", "Games"}, "Games list", [&](QDialog& w) {
        auto& d = dynamic_cast<GameDlg&>(w);
        ASSERT_TRUE(tv::Choose(d.TAB_game, "Add"));
        // Finding the maker in this list is a check in itself: the text stored by the window
        // before must come back as an entry that can be chosen.
        Choose(tv::EditorAt<kit::DropList>(d.TAB_game, 0), s);
        Fill(tv::EditorAt<kit::EditString>(d.TAB_game, 1), s);
        QTest::keyClick(&tv::EditorAt<kit::EditString>(d.TAB_game, 1), Qt::Key_Return);
        const int row = tv::Find(d.TAB_game, s, 1);
        ASSERT_GE(row, 0);
        EXPECT_TRUE(Same(tv::Shown(d.TAB_game, row, 0), s));
        EXPECT_TRUE(Same(tv::Shown(d.TAB_game, row, 1), s));
    });
    const int64_t gameId = NewId("GAME");
    // Checks the link as well as the name: the game must point to the maker made above, not to
    // another whose text merely looks alike.
    EXPECT_EQ(Rows("select MAKER_ID, GAME_NAME from GAME where ID = ?", {gameId}),
              (std::vector<std::vector<kit::Value>>{{maker, s}}));

    // The ID of the new row by table name, needed later to find the fault's box and to check the
    // board's links.
    std::map<QString, int64_t> label;
    for (const auto& [item, title, table, grid] :
         {std::tuple{"PCB Types", "PCB Type", "PCB_TYPE", "TAB_pcbType"},
          std::tuple{"PCB Faults", "PCB Fault", "PCB_FAULT", "TAB_pcbFault"}}) {
        const char* gridName = grid; // a lambda cannot capture a structured binding before C++20
        InWindow({"Options", "Default values", item}, title, [&](QDialog& w) {
            auto& g = *w.findChild<kit::TableView*>(gridName);
            ASSERT_TRUE(tv::Choose(g, "Insert record"));
            auto& edit = tv::EditorAt<kit::EditString>(g, 0);
            Fill(edit, s);
            QTest::keyClick(&edit, Qt::Key_Return);
            const int row = tv::Find(g, s, 0);
            ASSERT_GE(row, 0);
            EXPECT_TRUE(Same(tv::Shown(g, row, 0), s));
        });
        label[table] = NewId(table);
        EXPECT_TRUE(Same(Stored("LABEL", table, label[table]), s)) << table;
    }

    InWindow({"File", "Locations"}, "Locations list", [&](QDialog& w) {
        auto& d = dynamic_cast<LocationsDlg&>(w);
        // Registered before "Create" is chosen below, since that choice opens this second window
        // while the list's own script is still running.
        ui.OnWindow("Location", [&](QDialog& e) {
            Fill(dynamic_cast<LocationDlg&>(e).LE_Label, s);
            dynamic_cast<LocationDlg&>(e).ok.click();
        });
        ASSERT_TRUE(tv::Choose(d.TAB_locations, "Create"));
        ASSERT_GE(d.TAB_locations.CurrentRow(), 0); // the new row
        EXPECT_TRUE(Same(tv::Shown(d.TAB_locations, d.TAB_locations.CurrentRow(), 0), s));
    });
    const int64_t location = NewId("LOCATION");
    EXPECT_TRUE(Same(Stored("LABEL", "LOCATION", location), s));

    InWindow({"File", "Origins"}, "Origins list", [&](QDialog& w) {
        auto& d = dynamic_cast<OriginsDlg&>(w);
        ui.OnWindow("New origin", [&](QDialog& e) {
            auto& o = dynamic_cast<OriginDlg&>(e);
            Fill(o.LE_Name, s);
            Fill(o.LE_Origin, s);
            Fill(o.DE_Comment, s);
            o.ok.click();
        });
        ASSERT_TRUE(tv::Choose(d.TAB_origins, "Create"));
        ASSERT_GE(d.TAB_origins.CurrentRow(), 0);
        for (int c = 0; c < 3; ++c)
            EXPECT_TRUE(Same(tv::Shown(d.TAB_origins, d.TAB_origins.CurrentRow(), c), s)) << c;
    });
    const int64_t origin = NewId("ORIGIN");
    EXPECT_EQ(Rows("select NAME, ORIGIN, COMMENTARY from ORIGIN where ID = ?", {origin}),
              (std::vector<std::vector<kit::Value>>{{s, s, s}}));

    // Here an existing row is edited instead of a new one added, so the path of an update is
    // covered too. It is the one old row that may differ at the end.
    const int64_t state = State("Untested");
    InWindow({"Options", "Default values", "PCB States"}, "PCB State", [&](QDialog& w) {
        auto& d = dynamic_cast<PcbStateDlg&>(w);
        // Found by its ID, because the label is about to change. The same row number is used again
        // after the edit.
        const int row = tv::FindKey(d.TAB_pcbStateArray, state);
        ASSERT_GE(row, 0);
        d.TAB_pcbStateArray.SetCurrentRow(row);
        ASSERT_TRUE(tv::Choose(d.TAB_pcbStateArray, "Edit row"));
        auto& edit = *d.findChild<kit::EditString*>("labelEdit");
        Fill(edit, s);
        QTest::keyClick(&edit, Qt::Key_Return);
        EXPECT_TRUE(Same(tv::Shown(d.TAB_pcbStateArray, row, 0), s));
    });
    EXPECT_TRUE(Same(Stored("LABEL", "PCB_STATE", state), s));

    // A board made of all of them, with its tag and its first analysis typed.
    auto expectShown = [&](PcbDlg& pcb) {
        // Run on two editors: the one that follows the board's creation and the one opened again
        // from the list. Both must show the same texts, the second from what was stored.
        EXPECT_TRUE(Same(pcb.DL_Game.currentText(), game));
        EXPECT_TRUE(Same(pcb.DL_Type.currentText(), s));
        EXPECT_TRUE(Same(pcb.DL_State.currentText(), s));
        EXPECT_TRUE(Same(pcb.DL_Location.currentText(), s));
        EXPECT_TRUE(Same(pcb.DL_Origin.currentText(), s));
        EXPECT_TRUE(Same(pcb.ES_Tag.text(), s));
        kit::Option* box = pcb.Faults().Find(label["PCB_FAULT"]);
        ASSERT_NE(box, nullptr);
        // The caption is compared as drawn, since an ampersand in the label has to be doubled in
        // the button's text. Left single, the one in "R&D" would vanish and make Alt+D an access
        // key, which the mnemonic check below would catch.
        EXPECT_TRUE(Same(Drawn(*box), s));
        EXPECT_TRUE(Same(TipText(*box), s));
        EXPECT_TRUE(QKeySequence::mnemonic(box->text()).isEmpty()) << "the caption took an access key";
        EXPECT_TRUE(box->isChecked());
    };
    int64_t board = 0;
    InWindow({"PCB", "PCB list"}, "Pcbs list", [&](QDialog& w) {
        auto& list = dynamic_cast<PcbsDlg&>(w);
        // The filters show the state and the fault too.
        EXPECT_GE(list.DL_State.findText(s), 0);
        ASSERT_NE(list.Faults().Find(label["PCB_FAULT"]), nullptr);
        EXPECT_TRUE(Same(Drawn(*list.Faults().Find(label["PCB_FAULT"])), s));
        // The scripts from here on follow the order in which one "Create" brings up the windows:
        // the new board, the question, its analysis, then the editor of the stored board. All have
        // to be in place before "Create" is chosen.
        ui.OnWindow("New PCB", [&](QDialog& e) {
            auto& pcb = dynamic_cast<PcbDlg&>(e);
            Choose(pcb.DL_Game, game);
            Choose(pcb.DL_Type, s);
            Choose(pcb.DL_State, s);
            Choose(pcb.DL_Location, s);
            Choose(pcb.DL_Origin, s);
            Fill(pcb.ES_Tag, s);
            pcb.Faults().Find(label["PCB_FAULT"])->click();
            pcb.ok.click();
        });
        ui.Answer("Do you want to create an initial analysis ?", "Yes");
        ui.OnWindow("Analysis", [&](QDialog& e) {
            Fill(dynamic_cast<ActionDlg&>(e).DE_Comment, s);
            dynamic_cast<ActionDlg&>(e).ok.click();
        });
        ui.OnWindow("Edit PCB", [&](QDialog& e) {
            auto& pcb = dynamic_cast<PcbDlg&>(e);
            expectShown(pcb);
            RepairLogTree& tree = pcb.Tree();
            ASSERT_EQ(tree.GetNodeCount(), 2);
            // The tree shows one line of at most 300 characters; the editor shows it all.
            EXPECT_TRUE(Same(tree.GetText(1), s.size() > 300 ? s.left(300) + QChar(0x2026) : s));
            // Opened from inside the editor's script, to see the whole comment that the tree may
            // have cut. Leaving with ok stores the text a second time, so the final check of the
            // row covers a save without changes too.
            ui.OnWindow("Analysis", [&](QDialog& a) {
                EXPECT_TRUE(Same(dynamic_cast<ActionDlg&>(a).DE_Comment.toPlainText(), s));
                dynamic_cast<ActionDlg&>(a).ok.click();
            });
            tree.SetCursor(1);
            ASSERT_TRUE(tree.ChooseMenuItem("Edit"));
            pcb.ok.click();
        });
        ASSERT_TRUE(list.ChooseMenuItem("Create"));
        ASSERT_TRUE((list.CurrentRow() >= 0));
        const int row = list.CurrentRow();
        // Kept outside the lambda, to be compared with the one new row of PCB after the list has
        // closed.
        board = list.CurrentBoard();
        EXPECT_TRUE(Same(list.ShownText(row, 0), game));
        for (int c = 1; c < 4; ++c)
            EXPECT_TRUE(Same(list.ShownText(row, c), s)) << c;
        // Opened again from the list, the editor shows what was stored.
        ui.OnWindow("Edit PCB", [&](QDialog& e) {
            expectShown(dynamic_cast<PcbDlg&>(e));
            dynamic_cast<PcbDlg&>(e).cancel.click();
        });
        ASSERT_TRUE(list.ChooseMenuItem("Edit"));
    });
    EXPECT_EQ(board, NewId("PCB"));
    EXPECT_EQ(
        Rows("select GAME_ID, PCB_TYPE_ID, PCB_STATE_ID, LOCATION_ID, ORIGIN_ID, TAG from PCB where ID = ?",
             {board}),
        (std::vector<std::vector<kit::Value>>{{gameId, label["PCB_TYPE"], state, location, origin, s}}));
    // NewId also proves that a single log entry was added, although its editor was confirmed
    // twice.
    EXPECT_EQ(Rows("select PCB_ID, COMMENTARY from PCB_ACTION where ID = ?", {NewId("PCB_ACTION")}),
              (std::vector<std::vector<kit::Value>>{{board, s}}));

    // Nothing else changed: the schema, and every row that was there, but the renamed state.
    EXPECT_EQ(Rows("select type, name, tbl_name, sql from sqlite_master order by name"), schema);
    Dump after = DumpAll();
    // Column 1 is the label. Putting the new text into the old snapshot permits this change alone:
    // the other columns of the renamed state must still be what they were.
    before["PCB_STATE"][state][1] = s;
    // Walks the old rows, so added ones are not looked at here. A row that was deleted fails as
    // well: the lookup in the new dump then yields an empty vector, which differs from the old
    // row.
    for (const auto& [table, rows] : before)
        for (const auto& [id, row] : rows)
            EXPECT_EQ(after[table][id], row) << table.toStdString() << " " << id;
}

// Runs the test once per text.
INSTANTIATE_TEST_SUITE_P(Texts, HostileTextTest, ::testing::ValuesIn(texts),
                         [](const ::testing::TestParamInfo<Hostile>& p) {
                             // Replaces the default index, so a run can be picked by name, as in
                             // Texts/HostileTextTest.EveryTextFieldStoresAndShowsItExactly/Nul.
                             return std::string(p.param.name);
                         });

// Qt's editors drop a NUL that is typed (a user can only paste one), and other programs may have
// stored one: a NUL in any stored text is read and shown whole, and the rows around it too.
class StoredNulTest : public CollectionFixture {
protected:
    FreshMakerNames names;
};

TEST_F(StoredNulTest, EveryWindowShowsTextsWithANulAndEveryOtherRow) {
    // The length of 3 keeps the NUL and the "y" behind it; without it the string would end after
    // "x".
    const QString nul = QString::fromUtf16(u"x\0y", 3);
    // Each statement changes one kind of record, mostly by appending the text to a known value.
    // The ORIGIN one uses ?1 three times so that one bound value fills all its places, and has no
    // where clause, so it touches every origin.
    for (const char* update :
         {"update MAKER set MAKER_NAME = MAKER_NAME || ? where MAKER_NAME = 'Sega'",
          "update GAME set GAME_NAME = GAME_NAME || ? where GAME_NAME = 'Out Run'",
          "update LOCATION set LABEL = LABEL || ? where LABEL = 'Attic'",
          "update ORIGIN set NAME = NAME || ?1, ORIGIN = ORIGIN || ?1, COMMENTARY = ?1",
          "update PCB_TYPE set LABEL = LABEL || ? where LABEL = 'Bootleg'",
          "update PCB_FAULT set LABEL = LABEL || ? where LABEL = 'Graphics'",
          "update PCB_STATE set LABEL = LABEL || ? where LABEL = 'Dead'",
          "update PCB set TAG = TAG || ? where TAG = 'Doomed'",
          "update PCB_ACTION set COMMENTARY = COMMENTARY || ? where COMMENTARY = 'Reflow'"})
        ASSERT_TRUE(Exec(update, {nul})) << update;
    // An update that matches no row still succeeds, and a text cut at the NUL would be stored
    // without complaint. This proves that the character reached the database, in one log entry,
    // before the windows are judged by it.
    ASSERT_EQ(Scalar("select count(*) from PCB_ACTION where instr(COMMENTARY, char(0)) > 0"), kit::Value(1));
    DUVO main(session);
    RecordingUi ui;
    for (const WindowView& view : Views()) {
        const QStringList shown = Shown(view, main, ui);
        EXPECT_EQ(shown, Expected(view)) << view.name;
        // The comparison above would also pass if the shown and the expected texts had both lost
        // the NUL. Counting the entries that contain it rules that out.
        EXPECT_EQ(shown.filter(nul).size(), view.name == "Origins" ? 2 : 1) << view.name;
    }
    ui.OnWindow("Pcbs list", [&](QDialog& w) {
        auto& list = dynamic_cast<PcbsDlg&>(w);
        ui.OnWindow("Edit PCB", [&](QDialog& e) {
            auto& pcb = dynamic_cast<PcbDlg&>(e);
            EXPECT_EQ(pcb.DL_State.currentText(), "Dead" + nul);
            EXPECT_EQ(pcb.DL_Game.currentText(), "Sega" + nul + " - Out Run" + nul);
            EXPECT_EQ(pcb.ES_Tag.text(), "Doomed" + nul);
            // The box is found through the changed label, so the lookup by a text with a NUL has
            // to work as well.
            EXPECT_EQ(pcb.Faults().Find(Fault("Graphics" + nul))->accessibleName(), "Graphics" + nul);
            pcb.cancel.click();
        });
        ASSERT_TRUE(SelectTag(list, "Doomed" + nul));
        ASSERT_TRUE(list.ChooseMenuItem("Edit"));
        // The same title as before, but registered only after the first editor has closed; this
        // script is for the board "Keep", selected below.
        ui.OnWindow("Edit PCB", [&](QDialog& e) {
            const RepairLogTree& tree = dynamic_cast<PcbDlg&>(e).Tree();
            ASSERT_EQ(tree.GetNodeCount(), 4);
            EXPECT_EQ(tree.GetText(2), "Reflow" + nul);
            // The entry after the one with the NUL must be whole too: a text that ended early must
            // not disturb its neighbours.
            EXPECT_EQ(tree.GetText(3), "Leaf note");
            dynamic_cast<PcbDlg&>(e).cancel.click();
        });
        ASSERT_TRUE(SelectTag(list, "Keep"));
        ASSERT_TRUE(list.ChooseMenuItem("Edit"));
        w.findChild<QAbstractButton*>(QStringLiteral("BTN_Close"))->click();
    });
    ASSERT_TRUE(ChooseMenuItem(main.Menu(), {"PCB", "PCB list"}));
    // Covers all the windows opened since the recorder was made: none of them may have reported
    // anything.
    EXPECT_TRUE(ui.Reports().isEmpty());
}

} // namespace
