// Opening a record and pressing OK without changing anything leaves the record's bytes as they
// were, whatever odd value another program stored in it.
#include "boards/ActionDlg.h"
#include "boards/PcbDlg.h"
#include "boards/PcbsDlg.h"
#include "kit/ui/EditDate.h"
#include "kit/ui/EditString.h"
#include "kit/ui/EditTime.h"
#include "kit/ui/Seam.h"
#include "lists/LocationDlg.h"
#include "lists/LocationsDlg.h"
#include "lists/OriginDlg.h"
#include "lists/OriginsDlg.h"
#include "lists/PcbStateDlg.h"
#include "lists/PcbTypeDlg.h"
#include "tests/support/BoardsFixture.h"
#include "tests/support/Grids.h"
#include "tests/support/ScriptedUi.h"

#include <QTest>

namespace {

// The kinds of record under test, each with the editor that opens it. Name, Table, Key and
// OkUntouched each switch over this type, so a new kind needs a case in all four.
enum class Editor { Board, Entry, Location, Origin, TypeGrid, StateGrid };

const char* Name(Editor e) {
    switch (e) {
    case Editor::Board:
        return "board editor";
    case Editor::Entry:
        return "entry editor";
    case Editor::Location:
        return "location editor";
    case Editor::Origin:
        return "origin editor";
    case Editor::TypeGrid:
        return "types grid";
    case Editor::StateGrid:
        return "states grid";
    }
    return "";
}

// Holds one row for each kind of record. A case stores an odd value in that row, takes its bytes
// with RowBytes, lets OkUntouched open and confirm the editor, then takes the bytes again.
class UntouchedRecordsTest : public BoardsFixture {
protected:
    void SetUp() override {
        BoardsFixture::SetUp();
        board = AddBoard(strider, Type("Original"), State("Dead"), shelf, "tag", "1:0;");
        entry = AddEntry(board, 0, "2011-03-05 10:00:00", "note");
        ASSERT_TRUE(Exec("insert into ORIGIN(NAME, ORIGIN, COMMENTARY) values('Bob', 'Fair', 'Boxed')"));
        // Read straight after the insert, since the call does not say which row it means.
        origin = session.GetInsertedId();
        // By label now: the cases below change the labels.
        original = Type("Original");
        dead = State("Dead");
    }

    // The name is spliced into the SQL text, because a table name cannot be a bound parameter.
    QString Table(Editor e) const {
        switch (e) {
        case Editor::Board:
            return "PCB";
        case Editor::Entry:
            return "PCB_ACTION";
        case Editor::Location:
            return "LOCATION";
        case Editor::Origin:
            return "ORIGIN";
        case Editor::TypeGrid:
            return "PCB_TYPE";
        case Editor::StateGrid:
            return "PCB_STATE";
        }
        return {};
    }
    int64_t Key(Editor e) {
        switch (e) {
        case Editor::Board:
            return board;
        case Editor::Entry:
            return entry;
        case Editor::Location:
            return shelf;
        case Editor::Origin:
            return origin;
        case Editor::TypeGrid:
            return original;
        case Editor::StateGrid:
            return dead;
        }
        return 0;
    }

    // Every column of the row, each as the hex of its quote(): exact to the byte and the type.
    QString RowBytes(Editor e) {
        // The column list comes from the schema, so a column added later is compared too. For
        // columns ID and NAME the query selects hex(quote(ID)) || ',' || hex(quote(NAME)). The
        // number 5 gives 35 while the text '5' gives 273527, so a change of type shows. A NULL is
        // quoted as the word NULL, which keeps the concatenation from turning NULL as a whole, and
        // hex carries bytes that are not valid UTF-8 through QString unharmed.
        QStringList columns;
        for (const auto& c : Rows("select name from pragma_table_info(?)", {Table(e)}))
            columns << QString("hex(quote(%1))").arg(c[0].ToText());
        return Scalar(QString("select %1 from %2 where ID = ?").arg(columns.join(" || ','  || "), Table(e)),
                      {Key(e)})
            .ToText();
    }

    // Opens the record in its editor as the user does, and confirms it untouched. `shown` gets
    // what the date field shows, where there is one.
    void OkUntouched(Editor e, QString& shown, bool& marked) {
        // The ASSERT macros need a function returning void, hence the two reference parameters for
        // results. Each window handler is registered before the menu choice that opens its window,
        // because the editor runs and ends inside that choice.
        ScriptedUi ui;
        switch (e) {
        case Editor::Board: {
            PcbsDlg list(session);
            ui.OnWindow("Edit PCB", [&](QDialog& w) {
                auto& dlg = dynamic_cast<PcbDlg&>(w);
                shown = dlg.D_LastTestDate.text();
                marked = dlg.D_LastTestDate.ShowsUnreadable();
                dlg.ok.click();
            });
            ASSERT_TRUE(list.SetCurrentBoard(board));
            ASSERT_TRUE(list.ChooseMenuItem("Edit"));
            break;
        }
        case Editor::Entry: {
            PcbDlg dlg(session);
            ASSERT_TRUE(dlg.PrepareExisting(board));
            ui.OnWindow("Analysis", [&](QDialog& w) {
                auto& entryDlg = dynamic_cast<ActionDlg&>(w);
                shown = entryDlg.E_Time.text();
                marked = entryDlg.E_Time.ShowsUnreadable();
                entryDlg.ok.click();
            });
            // SetUp logs a single entry for this board, so the node after the root is the one to
            // edit.
            dlg.Tree().SetCursor(1);
            ASSERT_TRUE(dlg.Tree().ChooseMenuItem("Edit"));
            break;
        }
        case Editor::Location: {
            LocationsDlg list(session);
            ui.OnWindow("Edit location", [](QDialog& w) { dynamic_cast<LocationDlg&>(w).ok.click(); });
            ASSERT_TRUE(tv::SelectKey(list.TAB_locations, kit::Value(shelf)));
            ASSERT_TRUE(tv::Choose(list.TAB_locations, "Edit"));
            break;
        }
        case Editor::Origin: {
            OriginsDlg list(session);
            ui.OnWindow("Edit origin", [](QDialog& w) { dynamic_cast<OriginDlg&>(w).ok.click(); });
            ASSERT_TRUE(tv::SelectKey(list.TAB_origins, kit::Value(origin)));
            ASSERT_TRUE(tv::Choose(list.TAB_origins, "Edit"));
            break;
        }
        case Editor::TypeGrid: {
            PcbTypeDlg dlg(session);
            ASSERT_TRUE(tv::SelectKey(dlg.TAB_labels, kit::Value(Key(e))));
            ASSERT_TRUE(tv::Choose(dlg.TAB_labels, "Edit record"));
            // The types are edited in the grid itself, with no window to script: Return in the
            // cell confirms the row, and the grid must have left editing afterwards.
            QTest::keyClick(&tv::EditorAt<kit::EditString>(dlg.TAB_labels, 0), Qt::Key_Return);
            EXPECT_FALSE(dlg.TAB_labels.IsEditing());
            break;
        }
        case Editor::StateGrid: {
            PcbStateDlg dlg(session);
            ASSERT_TRUE(tv::SelectKey(dlg.TAB_pcbStateArray, kit::Value(Key(e))));
            ASSERT_TRUE(tv::Choose(dlg.TAB_pcbStateArray, "Edit row"));
            // The cell's line edit is found by its object name, so renaming it in the dialog
            // breaks this lookup.
            auto* edit = dlg.findChild<QLineEdit*>("labelEdit");
            ASSERT_NE(edit, nullptr);
            QTest::keyClick(edit, Qt::Key_Return);
            EXPECT_FALSE(dlg.TAB_pcbStateArray.IsEditing());
            break;
        }
        }
        // If the editor had never opened, the row would be unchanged too and the case would pass
        // without testing anything; a handler still waiting reveals that.
        EXPECT_FALSE(ui.Pending());
    }

    // Row IDs, which stay valid while the cases overwrite labels and names.
    int64_t board = 0, entry = 0, origin = 0, original = 0, dead = 0;
};

TEST_F(UntouchedRecordsTest, AnUnchangedOkLeavesTheRowByteForByte) {
    // Texts that a round trip through an edit field can alter: a CR LF pair, a no-break space, and
    // U+2028, which Qt's text documents may hand back as plain spaces or line feeds. The last one
    // is not valid UTF-8, as FF never occurs there and the final C3 lacks its second byte, so
    // decoding it to a QString loses the original bytes.
    const QString crlf = "'a' || char(13, 10) || 'b'", nbsp = "'a' || char(160) || 'b'",
                  lineSeparator = "'a' || char(8232) || 'b'", badUtf8 = "cast(x'61ff62c3' as text)";
    // The stored expression goes into the update unquoted, so a case can choose the type as well
    // as the value: text, number or blob. Among the dates, 2455626.5 is a Julian day, 64 days
    // after 2455562.5 (1 January 2011), hence 6 March; 1299283200 counts seconds from 1970 and is
    // midnight UTC on 5 March 2011.
    const struct {
        Editor editor;
        const char* column;
        QString stored;    // an SQL expression
        const char* shown; // what the date field shows; nullptr where there is none
        bool marked;       // shown as stored, not as a date
    } cases[] = {
        {Editor::Board, "LAST_TEST_DATE", "'05/03/2011'", "05/03/2011", false},
        {Editor::Board, "LAST_TEST_DATE", "'2011-3-5'", "05/03/2011", false},
        {Editor::Board, "LAST_TEST_DATE", "2455626.5", "06/03/2011", false}, // as SQLite's date() reads it
        {Editor::Board, "LAST_TEST_DATE", "1299283200", "05/03/2011", false},
        {Editor::Board, "LAST_TEST_DATE", "'2011-03-05 10:00:00'", "05/03/2011", false},
        {Editor::Board, "LAST_TEST_DATE", "'after the show'", "after the show", true},
        {Editor::Board, "LAST_TEST_DATE", "x'00ff'", nullptr, false},
        {Editor::Board, "TAG", crlf, nullptr, false},
        {Editor::Board, "TAG", nbsp, nullptr, false},
        {Editor::Board, "TAG", lineSeparator, nullptr, false},
        {Editor::Board, "TAG", badUtf8, nullptr, false},
        {Editor::Board, "PCB_FAULT_OPTION", badUtf8, nullptr, false},
        {Editor::Board, "GAME_ID", "1e300", nullptr, false},
        {Editor::Entry, "ACTION_DATE", "'2011-03-05T10:00:00'", "05/03/2011 10:00:00", false},
        {Editor::Entry, "ACTION_DATE", "'2011-03-11 10:00:00.500'", "11/03/2011 10:00:00", false},
        {Editor::Entry, "ACTION_DATE", "'2011-03-05 10:00:00'", "05/03/2011 10:00:00", false},
        {Editor::Entry, "ACTION_DATE", "'teatime'", "teatime", true},
        {Editor::Entry, "COMMENTARY", crlf, nullptr, false},
        {Editor::Entry, "COMMENTARY", nbsp, nullptr, false},
        {Editor::Entry, "COMMENTARY", lineSeparator, nullptr, false},
        {Editor::Entry, "COMMENTARY", badUtf8, nullptr, false},
        {Editor::Entry, "PARENT_ID", "1e300", nullptr, false},
        {Editor::Entry, "FINISHED", "'yes'", nullptr, false},
        {Editor::Location, "LABEL", crlf, nullptr, false},
        {Editor::Location, "LABEL", nbsp, nullptr, false},
        {Editor::Location, "LABEL", lineSeparator, nullptr, false},
        {Editor::Location, "LABEL", badUtf8, nullptr, false},
        {Editor::Origin, "NAME", crlf, nullptr, false},
        {Editor::Origin, "ORIGIN", lineSeparator, nullptr, false},
        {Editor::Origin, "COMMENTARY", nbsp, nullptr, false},
        {Editor::Origin, "COMMENTARY", badUtf8, nullptr, false},
        {Editor::TypeGrid, "LABEL", crlf, nullptr, false},
        {Editor::TypeGrid, "LABEL", lineSeparator, nullptr, false},
        {Editor::TypeGrid, "LABEL", badUtf8, nullptr, false},
        {Editor::StateGrid, "LABEL", badUtf8, nullptr, false},
        {Editor::StateGrid, "PAPER", "4294967551", nullptr, false},
        {Editor::StateGrid, "INK", "'red'", nullptr, false},
    };
    // The cases for one editor share one row and nothing resets it, so odd values pile up: the
    // first TAG case still has the blob x'00ff' in LAST_TEST_DATE.
    for (const auto& c : cases) {
        const std::string what =
            std::string(Name(c.editor)) + ", " + c.column + " = " + c.stored.toStdString();
        ASSERT_TRUE(
            Exec(QString("update %1 set %2 = %3 where ID = ?").arg(Table(c.editor), c.column, c.stored),
                 {Key(c.editor)}))
            << what;
        // Taken after the update, so the comparison covers just what opening and confirming the
        // editor does.
        const QString before = RowBytes(c.editor);
        QString shown;
        bool marked = false;
        OkUntouched(c.editor, shown, marked);
        EXPECT_EQ(RowBytes(c.editor), before) << what;
        // A null here skips both checks, also for the blob in LAST_TEST_DATE, where the field
        // exists but its text is not compared.
        if (c.shown) {
            EXPECT_EQ(shown, c.shown) << what;
            EXPECT_EQ(marked, c.marked) << what;
        }
        // Keeps an error raised over one odd value from carrying over into the next case.
        session.ClearError();
    }
}

// What the user does change is written, and only that: the odd neighbours stay as stored.
TEST_F(UntouchedRecordsTest, AChangedFieldIsWrittenAloneInTheStandardForm) {
    ASSERT_TRUE(Exec(
        "update PCB set LAST_TEST_DATE = 2455626.5, TAG = 'a' || char(13, 10) || 'b' where ID = ?", {board}));
    ScriptedUi ui;
    PcbsDlg list(session);
    ui.OnWindow("Edit PCB", [](QDialog& w) {
        auto& dlg = dynamic_cast<PcbDlg&>(w);
        // The one edit made in this dialog; TAG, with its CR LF, is left alone.
        dlg.D_LastTestDate.setText("07/03/2011");
        dlg.ok.click();
    });
    ASSERT_TRUE(list.SetCurrentBoard(board));
    ASSERT_TRUE(list.ChooseMenuItem("Edit"));
    // The Julian day number has given way to a date stored as text, while TAG still reads 61 0D 0A
    // 62: a, CR, LF, b.
    EXPECT_EQ(Rows("select LAST_TEST_DATE, typeof(LAST_TEST_DATE), hex(TAG) from PCB where ID = ?", {board}),
              (std::vector<std::vector<kit::Value>>{{QDate(2011, 3, 7), "text", "610D0A62"}}));

    // A state's label changed: its colours, one too large for a colour and one not a number, stay.
    ASSERT_TRUE(Exec("update PCB_STATE set PAPER = 4294967551, INK = 'red' where ID = ?", {dead}));
    PcbStateDlg states(session);
    ASSERT_TRUE(tv::SelectKey(states.TAB_pcbStateArray, kit::Value(dead)));
    ASSERT_TRUE(tv::Choose(states.TAB_pcbStateArray, "Edit row"));
    auto* edit = states.findChild<QLineEdit*>("labelEdit");
    ASSERT_NE(edit, nullptr);
    edit->setText("Gone");
    QTest::keyClick(edit, Qt::Key_Return);
    // quote() tells a number from a text, so 'red' keeps its quotes and PAPER has none. 4294967551
    // is 2^32 + 255 and would come back as 255 if it passed through 32 bits.
    EXPECT_EQ(Rows("select LABEL, quote(PAPER), quote(INK) from PCB_STATE where ID = ?", {dead}),
              (std::vector<std::vector<kit::Value>>{{"Gone", "4294967551", "'red'"}}));
}

TEST_F(UntouchedRecordsTest, AStoredValueTheDateFieldCannotReadIsKeptUntilReplaced) {
    kit::EditDate date;
    date.SetData(kit::Value("after the show"));
    EXPECT_TRUE(date.ShowsUnreadable());
    EXPECT_TRUE(date.font().italic());
    EXPECT_FALSE(date.toolTip().isEmpty());
    // The text is no date, yet it is accepted and handed back as it was stored, because nobody has
    // edited it.
    EXPECT_TRUE(date.Accept());
    EXPECT_EQ(date.GetData(), kit::Value("after the show"));
    date.setText("after the sho");
    EXPECT_FALSE(date.Accept()); // once touched it must be a date
    date.setText("05/03/2011");
    EXPECT_EQ(date.GetData(), kit::Value(QDate(2011, 3, 5)));
    // Loading a readable date clears the mark and the italics left by the earlier value.
    date.SetData(kit::Value(QDate(2011, 3, 5)));
    EXPECT_FALSE(date.ShowsUnreadable());
    EXPECT_FALSE(date.font().italic());
}

// The hour the clocks skip when they go forward has no local time: refused, not stored as NULL.
TEST_F(UntouchedRecordsTest, ADateTimeThatLocalTimeSkipsIsRefusedWithAClearMessage) {
    // A null array means the variable was unset, which differs from set but empty; the restore at
    // the end relies on that.
    const QByteArray tz = qgetenv("TZ");
    // In this zone the clocks went from 02:00 to 03:00 on 29 March 2020, so 02:30 never occurred
    // and 03:30 did. Fixing the zone makes the result independent of the machine, and tzset makes
    // the C library read the new value.
    qputenv("TZ", "Europe/Paris");
    tzset();
    ScriptedUi ui;
    ActionDlg dlg(session, board, ActionDlg::Analysis, 0);
    // Runs inside the Exec below. The first OK brings up the message, which the scripted answer
    // closes, and the dialog must still be open; the second OK, with a time that exists, ends it.
    ui.OnWindow("Analysis", [&](QDialog&) {
        dlg.E_Time.setText("29/03/2020 02:30:00");
        dlg.ok.click();
        EXPECT_FALSE(Ended(dlg));
        dlg.E_Time.setText("29/03/2020 03:30:00");
        dlg.ok.click();
    });
    // Must be in place before Exec, since the message appears while that call is running.
    ui.AnswerContaining("does not exist in local time", "OK");
    EXPECT_EQ(kit::Exec(dlg), QDialog::Accepted);
    EXPECT_EQ(dlg.E_Time.GetData().ToText(), "2020-03-29 03:30:00");
    if (tz.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", tz);
    // Needed after the restore as well, or later tests in this process could go on using the Paris
    // rules.
    tzset();
}

} // namespace
