/*
 * Fills a fresh test database with a small, known set of makers, games, locations and origins, and
 * gives tests short ways to add boards and log entries and to act on widgets. SetUp opens the
 * database first and keeps the new row IDs in members, which tests then pass to AddBoard. Types,
 * states and faults are not inserted here but looked up by label among the rows already present.
 * The inserts and lookups go through the fixture's one session.
 */
#include "tests/support/BoardsFixture.h"

#include "tests/support/UserInput.h"

#include "kit/sql/Session.h"

#include <QInputMethodEvent>
#include <QTest>

void BoardsFixture::SetUp() {
    TestDb::SetUp();
    OpenDatabase(true);
    // The ID has to be read straight after its insert, since the session reports the latest one.
    auto insert = [&](const QString& sql, const std::vector<kit::Value>& params) {
        EXPECT_TRUE(Exec(sql, params)) << session.GetLastError().toStdString();
        return session.GetInsertedId();
    };
    sega = insert("insert into MAKER(MAKER_NAME) values(?)", {"Sega"});
    capcom = insert("insert into MAKER(MAKER_NAME) values(?)", {"Capcom"});
    konami = insert("insert into MAKER(MAKER_NAME) values(?)", {"Konami"});
    insert("insert into MAKER(MAKER_NAME) values(?)", {"Atari"}); // a maker without games
    strider = insert("insert into GAME(MAKER_ID, GAME_NAME) values(?, ?)", {capcom, "Strider"});
    outrun = insert("insert into GAME(MAKER_ID, GAME_NAME) values(?, ?)", {sega, "Out Run"});
    ghosts = insert("insert into GAME(MAKER_ID, GAME_NAME) values(?, ?)", {capcom, "Ghosts'n Goblins"});
    gradius = insert("insert into GAME(MAKER_ID, GAME_NAME) values(?, ?)", {konami, "Gradius"});
    insert("insert into GAME(MAKER_ID, GAME_NAME) values(?, ?)", {99, "Orphan"}); // its maker is gone
    shelf = insert("insert into LOCATION(LABEL) values(?)", {"Shelf 2"});
    attic = insert("insert into LOCATION(LABEL) values(?)", {"Attic"});
    fair = insert("insert into ORIGIN(NAME, ORIGIN) values(?, ?)", {"Fair", "Swap meet"});
    friendOrigin = insert("insert into ORIGIN(NAME, ORIGIN) values(?, ?)", {"Bob", "A friend"});
    // Tests start with no error left over from the setup.
    session.ClearError();
}

int64_t BoardsFixture::Type(const QString& label) {
    return Scalar("select ID from PCB_TYPE where LABEL = ?", {label}).ToInt64();
}

int64_t BoardsFixture::State(const QString& label) {
    return Scalar("select ID from PCB_STATE where LABEL = ?", {label}).ToInt64();
}

int64_t BoardsFixture::Fault(const QString& label) {
    return Scalar("select ID from PCB_FAULT where LABEL = ?", {label}).ToInt64();
}

namespace {
// Key 0 stands for "not set" and is stored as null, so the column refers to no row.
kit::Value KeyOrNull(int64_t key) {
    return key ? kit::Value(key) : kit::Value();
}
} // namespace

int64_t BoardsFixture::AddBoard(int64_t game, int64_t type, int64_t state, int64_t location,
                                const QString& tag, const QString& faults) {
    EXPECT_TRUE(Exec("insert into PCB(GAME_ID, PCB_TYPE_ID, PCB_STATE_ID, LOCATION_ID, TAG, PCB_FAULT_OPTION)"
                     " values(?, ?, ?, ?, ?, ?)",
                     {KeyOrNull(game), KeyOrNull(type), KeyOrNull(state), KeyOrNull(location), tag, faults}))
        << session.GetLastError().toStdString();
    return session.GetInsertedId();
}

int64_t BoardsFixture::AddEntry(int64_t pcb, int64_t parent, const QString& date, const QString& comment,
                                const QString& finished, int type) {
    // A type of 0 or more is stored as given. A negative one is derived from the parent: 0 for an
    // entry at the root, 1 for an entry under another.
    EXPECT_TRUE(
        Exec("insert into PCB_ACTION(PCB_ID, PARENT_ID, ACTION_DATE, COMMENTARY, FINISHED, ACTION_TYPE)"
             " values(?, ?, ?, ?, ?, ?)",
             {pcb, parent, date, comment, finished, type >= 0 ? type : (parent == 0 ? 0 : 1)}))
        << session.GetLastError().toStdString();
    return session.GetInsertedId();
}

void BoardsFixture::Choose(kit::DropList& list, const QString& text) {
    ChooseEntry(list, text);
}

void BoardsFixture::TypeText(QWidget& w, const QString& text) {
    QString ascii;
    // Plain characters are collected and sent together as key clicks. They must go out before any
    // other character, or the order would change: "aéb" is sent as a, é, b in three steps.
    auto flush = [&] {
        QTest::keyClicks(&w, ascii);
        ascii.clear();
    };
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.unicode() >= 0x20 && c.unicode() < 0x7f) {
            ascii += c;
            continue;
        }
        flush();
        QString piece(c);
        // A character beyond 16 bits takes two QChars, which are committed together because half a
        // pair is not a character.
        if (c.isHighSurrogate() && i + 1 < text.size())
            piece += text[++i];
        QInputMethodEvent event;
        event.setCommitString(piece);
        QCoreApplication::sendEvent(&w, &event);
    }
    flush();
}

void BoardsFixture::AddBoardsAndDamageThem(int count) {
    // One transaction covers all the inserts and is committed before the damage is done. The
    // 200-letter tags make the table large: 100 boards hold 20,000 letters.
    ASSERT_TRUE(session.Begin());
    for (int i = 0; i < count; ++i)
        AddBoard(strider, 0, 0, 0, QString(200, QChar('a' + i % 26)));
    ASSERT_TRUE(session.Commit());
    DamageMiddlePage("PCB");
}
