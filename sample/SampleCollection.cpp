/*
 * Fills a new database file with made-up makers, games, faults, boards and repair logs, or adds
 * one large board to a file that already has such rows. Rows go in parents first, so that the ids
 * drawn for a game or a board refer to rows already there. One random generator feeds the draws of
 * the bulk run in turn, which makes their number and order part of the result: a draw added,
 * dropped or moved changes what follows. The large board uses no random numbers at all.
 */
#include "sample/SampleCollection.h"

#include "db/DefaultValues.h"
#include "db/Schema.h"
#include "kit/sql/Session.h"
#include "kit/sql/Statement.h"

#include <QDateTime>
#include <QFile>
#include <random>
#include <vector>

namespace {

// Bulk loading goes straight to prepared statements, texts bound as their UTF-8 bytes: the
// generator must make a million rows fast. The random numbers are drawn in the order of the
// parameters, so that a seed always gives the same file.

// The fault ids in label order, as the board editor writes its entries.
std::vector<long long> FaultOrder(kit::Session& db) {
    std::vector<long long> ids;
    kit::Statement st(db, QStringLiteral("select ID from PCB_FAULT order by LABEL"));
    // Anything but a row ends the loop, so a read that fails part-way gives a shorter list, not an
    // error.
    while (st.Next() == kit::Statement::Step::Row)
        ids.push_back(st.Int64(0));
    return ids;
}

// Sixteen names, the bound tested where the makers are inserted: the two must change together.
const char* const kMakers[] = {"Sega",    "Konami",    "Capcom", "Namco",         "Taito",  "Irem",
                               "SNK",     "Data East", "Atari",  "Williams",      "Midway", "Nichibutsu",
                               "Toaplan", "Cave",      "Psikyo", "Seibu Kaihatsu"};
const char* const kWords[] = {"Dragon", "Star",   "Force", "Fighter", "Shinobi", "Blaster",
                              "Raiden", "Galaxy", "Turbo", "Knight",  "Ninja",   "Thunder",
                              "Zero",   "Metal",  "Slug",  "Storm",   "Legend",  "Wing",
                              "Cobra",  "Tiger",  "Ghost", "Quest",   "Rally",   "Bomber"};
// Indexed with 0 to 7, by pick(8) and by e % 8, so at least eight notes must stay here.
const char* const kNotes[] = {"Checked the power supply: 5.02 V at the edge connector.",
                              "Replaced the 68000 CPU; it boots to the test screen now.",
                              "Sprites flicker in the upper half; suspect a bad RAM at 7F.",
                              "Cleaned the edge connector with isopropyl alcohol.",
                              "Reflowed the cracked joints around the JAMMA connector.",
                              "Sound amp gets hot: replaced the TDA1010.",
                              "Recapped the board.",
                              "Dumped the EPROMs and compared: IC23 is bad."};

} // namespace

bool MakeSampleCollection(const QString& path, const SampleSizes& n, unsigned seed) {
    // The inserts below give makers, games and boards fixed ids from 1, which would clash with the
    // rows of an earlier file.
    QFile::remove(path);
    kit::Session session;
    if (!session.Open(path))
        return false;
    UpgradeSchema(session);
    kit::Session& db = session;
    // Both settings come before Begin(), as SQLite doesn't change them inside a transaction.
    // Without a rollback journal a failed run can't be undone: the file has to be made again.
    db.Execute(QStringLiteral("PRAGMA journal_mode=OFF"));
    db.Execute(QStringLiteral("PRAGMA synchronous=OFF"));
    db.Begin();
    std::mt19937 rng(seed);
    // Gives 0 to count - 1. A count of 0 would divide by zero, so makers must be positive when
    // there are games, and games, locations and origins when there are boards.
    auto pick = [&](int count) { return static_cast<int>(rng() % static_cast<unsigned>(count)); };
    bool ok = true;
    {
        kit::Statement maker(db, QStringLiteral("insert into MAKER(ID, MAKER_NAME) values(?, ?)"));
        for (int i = 1; i <= n.makers; ++i) {
            const QByteArray name = i <= 16 ? QByteArray(kMakers[i - 1]) : "Maker " + QByteArray::number(i);
            maker.BindInt64(1, i);
            maker.BindText(2, name);
            ok &= maker.Run();
        }
        kit::Statement game(db, QStringLiteral("insert into GAME(ID, MAKER_ID, GAME_NAME) values(?, ?, ?)"));
        for (int i = 1; i <= n.games; ++i) {
            // The number keeps names apart when the same two words are drawn again: "Dragon Star
            // 7" and "Dragon Star 90".
            const QByteArray name =
                QByteArray(kWords[pick(24)]) + ' ' + kWords[pick(24)] + ' ' + QByteArray::number(i);
            game.BindInt64(1, i);
            game.BindInt64(2, 1 + pick(n.makers));
            game.BindText(3, name);
            ok &= game.Run();
        }
        // The program's own default rows, then more faults.
        kit::Statement type(db, QStringLiteral("insert into PCB_TYPE(LABEL) values(?)"));
        for (const char* t : DefaultTypes()) {
            type.BindText(1, t);
            ok &= type.Run();
        }
        kit::Statement state(db, QStringLiteral("insert into PCB_STATE(LABEL, INK, PAPER) values(?, ?, ?)"));
        for (const DefaultState& st : DefaultStates()) {
            state.BindText(1, st.label);
            state.BindInt64(2, st.ink);
            state.BindInt64(3, st.paper);
            ok &= state.Run();
        }
        kit::Statement fault(db, QStringLiteral("insert into PCB_FAULT(LABEL) values(?)"));
        const std::vector<const char*>& defaults = DefaultFaults();
        for (int i = 0; i < n.faults; ++i) {
            // If there were 12 defaults, i = 12 would give "Fault 13". When fewer faults are asked
            // for than there are defaults, the remaining defaults are left out.
            fault.BindText(1, i < static_cast<int>(defaults.size())
                                  ? QByteArray(defaults[static_cast<size_t>(i)])
                                  : "Fault " + QByteArray::number(i + 1));
            ok &= fault.Run();
        }
        kit::Statement location(db, QStringLiteral("insert into LOCATION(LABEL) values(?)"));
        for (int i = 1; i <= n.locations; ++i) {
            location.BindText(1, "Shelf " + QByteArray::number(i));
            ok &= location.Run();
        }
        kit::Statement origin(db,
                              QStringLiteral("insert into ORIGIN(NAME, ORIGIN, COMMENTARY) values(?, ?, ?)"));
        for (int i = 1; i <= n.origins; ++i) {
            origin.BindText(1, "Seller " + QByteArray::number(i));
            origin.BindText(2, "Auction " + QByteArray::number(i));
            origin.BindText(3, "Bought in lots");
            ok &= origin.Run();
        }
    }
    // Fault entries in label order, as the board editor writes them.
    const std::vector<long long> faultOrder = FaultOrder(db);
    kit::Statement board(
        db, QStringLiteral(
                "insert into PCB(ID, GAME_ID, PCB_TYPE_ID, PCB_STATE_ID, PCB_FAULT_OPTION, TAG, LOCATION_ID, "
                "ORIGIN_ID, LAST_TEST_DATE) values(?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    kit::Statement entry(
        db, QStringLiteral(
                "insert into PCB_ACTION(PCB_ID, PARENT_ID, ACTION_DATE, COMMENTARY, FINISHED, ACTION_TYPE) "
                "values(?, ?, ?, ?, ?, ?)"));
    const QDateTime start(QDate(2015, 1, 1), QTime(9, 0));
    for (int b = 1; b <= n.boards && ok; ++b) {
        // Lists each fault, set or not, as id:flag; pairs: ids 4 and 2 in label order, with only
        // the second set, give "4:0;2:1;". About one in eight is set.
        QByteArray faults;
        for (long long id : faultOrder)
            faults += QByteArray::number(id) + (pick(8) == 0 ? ":1;" : ":0;");
        board.BindInt64(1, b);
        board.BindInt64(2, 1 + pick(n.games));
        // Types 1 to 3 and states 1 to 8 are fixed ranges, not taken from the default lists, so
        // those lists must go on providing these ids.
        board.BindInt64(3, 1 + pick(3));
        board.BindInt64(4, 1 + pick(8));
        board.BindText(5, faults);
        board.BindText(6, "T" + QByteArray::number(b));
        board.BindInt64(7, 1 + pick(n.locations));
        board.BindInt64(8, 1 + pick(n.origins));
        board.BindText(9, start.date().addDays(pick(3000)).toString("yyyy-MM-dd").toUtf8());
        ok &= board.Run();
        const int entries = pick(n.maxEntries + 1);
        QDateTime when = start.addSecs(static_cast<qint64>(pick(2000)) * 86400);
        for (int e = 1; e <= entries; ++e) {
            // The first entry has to be an analysis: it has no earlier entry to go under, and
            // pick(e - 1) would divide by zero.
            const bool analysis = e == 1 || pick(4) == 0;
            // The parent is a position in this board's own log, 1 to e - 1, not an ID of the
            // table.
            const int parent = analysis ? 0 : 1 + pick(e - 1);
            // Each entry is dated between one hour and just under 25 hours after the one before,
            // so dates rise with e.
            when = when.addSecs(3600 + pick(86400));
            entry.BindInt64(1, b);
            entry.BindInt64(2, parent);
            entry.BindText(3, when.toString("yyyy-MM-dd hh:mm:ss").toUtf8());
            entry.BindText(4, kNotes[pick(8)]);
            // An analysis is never marked finished, and the && then skips the draw as well.
            entry.BindText(5, !analysis && pick(2) ? "1" : "0");
            entry.BindInt64(6, analysis ? 0 : 1);
            ok &= entry.Run();
        }
    }
    ok &= db.Commit();
    return ok;
}

long long AddHeavyBoard(const QString& path, int entries) {
    kit::Session session;
    if (!session.Open(path))
        return 0;
    kit::Session& db = session;
    db.Begin();
    QByteArray faults;
    int i = 0;
    for (long long fault : FaultOrder(db))
        faults += QByteArray::number(fault) + (i++ % 3 ? ":0;" : ":1;");
    // The ids in the text are fixed, so the file needs a game, type, location and origin 1 and a
    // state 4.
    kit::Statement board(
        db, QStringLiteral(
                "insert into PCB(GAME_ID, PCB_TYPE_ID, PCB_STATE_ID, PCB_FAULT_OPTION, TAG, LOCATION_ID, "
                "ORIGIN_ID) values(1, 1, 4, ?, 'heavy', 1, 1)"));
    board.BindText(1, faults);
    board.Run();
    // Taken before the log is written, since the inserts below change the last inserted id.
    const long long id = db.GetInsertedId();
    kit::Statement entry(
        db, QStringLiteral(
                "insert into PCB_ACTION(PCB_ID, PARENT_ID, ACTION_DATE, COMMENTARY, FINISHED, ACTION_TYPE) "
                "values(?, ?, ?, ?, ?, ?)"));
    QDateTime when(QDate(2020, 1, 1), QTime(8, 0));
    for (int e = 1; e <= entries; ++e) {
        // Entries 1, 11, 21 and so on are analyses. Each action hangs under the entry just before
        // it, so 2 goes under 1 and 10 under 9: chains ten levels deep.
        const bool analysis = e % 10 == 1;
        when = when.addSecs(600);
        entry.BindInt64(1, id);
        entry.BindInt64(2, analysis ? 0 : e - 1);
        entry.BindText(3, when.toString("yyyy-MM-dd hh:mm:ss").toUtf8());
        entry.BindText(4, kNotes[e % 8]);
        entry.BindText(5, e % 3 ? "0" : "1");
        entry.BindInt64(6, analysis ? 0 : 1);
        entry.Run();
    }
    db.Commit();
    return id;
}
