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

// Bulk loading goes straight to prepared statements: the generator must make a million rows fast.
class Insert {
public:
    Insert(kit::Session& db, const char* sql) : st_(db, QString::fromLatin1(sql)) {}
    Insert& Int(int i, long long v) {
        st_.BindInt64(i, v);
        return *this;
    }
    Insert& Text(int i, const QByteArray& v) {
        st_.BindText(i, v);
        return *this;
    }
    Insert& Null(int i) {
        st_.Bind(i, kit::Value());
        return *this;
    }
    bool Run() { return st_.Run(); }

private:
    kit::Statement st_;
};

// The fault ids in label order, as the board editor writes its entries.
std::vector<long long> FaultOrder(kit::Session& db) {
    std::vector<long long> ids;
    kit::Statement st(db, QStringLiteral("select ID from PCB_FAULT order by LABEL"));
    while (st.Next() == kit::Statement::Step::Row)
        ids.push_back(st.Int64(0));
    return ids;
}

const char* const kMakers[] = {"Sega",    "Konami",    "Capcom", "Namco",         "Taito",  "Irem",
                               "SNK",     "Data East", "Atari",  "Williams",      "Midway", "Nichibutsu",
                               "Toaplan", "Cave",      "Psikyo", "Seibu Kaihatsu"};
const char* const kWords[] = {"Dragon", "Star",   "Force", "Fighter", "Shinobi", "Blaster",
                              "Raiden", "Galaxy", "Turbo", "Knight",  "Ninja",   "Thunder",
                              "Zero",   "Metal",  "Slug",  "Storm",   "Legend",  "Wing",
                              "Cobra",  "Tiger",  "Ghost", "Quest",   "Rally",   "Bomber"};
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
    QFile::remove(path);
    kit::Session session;
    if (!session.Open(path))
        return false;
    UpgradeSchema(session);
    kit::Session& db = session;
    db.Execute(QStringLiteral("PRAGMA journal_mode=OFF"));
    db.Execute(QStringLiteral("PRAGMA synchronous=OFF"));
    db.Begin();
    std::mt19937 rng(seed);
    auto pick = [&](int count) { return static_cast<int>(rng() % static_cast<unsigned>(count)); };
    bool ok = true;
    {
        Insert maker(db, "insert into MAKER(ID, MAKER_NAME) values(?, ?)");
        for (int i = 1; i <= n.makers; ++i) {
            const QByteArray name = i <= 16 ? QByteArray(kMakers[i - 1]) : "Maker " + QByteArray::number(i);
            ok &= maker.Int(1, i).Text(2, name).Run();
        }
        Insert game(db, "insert into GAME(ID, MAKER_ID, GAME_NAME) values(?, ?, ?)");
        for (int i = 1; i <= n.games; ++i) {
            const QByteArray name =
                QByteArray(kWords[pick(24)]) + ' ' + kWords[pick(24)] + ' ' + QByteArray::number(i);
            ok &= game.Int(1, i).Int(2, 1 + pick(n.makers)).Text(3, name).Run();
        }
        // The program's own default rows, then more faults.
        Insert type(db, "insert into PCB_TYPE(LABEL) values(?)");
        for (const char* t : DefaultTypes())
            ok &= type.Text(1, t).Run();
        Insert state(db, "insert into PCB_STATE(LABEL, INK, PAPER) values(?, ?, ?)");
        for (const DefaultState& st : DefaultStates())
            ok &= state.Text(1, st.label).Int(2, st.ink).Int(3, st.paper).Run();
        Insert fault(db, "insert into PCB_FAULT(LABEL) values(?)");
        const std::vector<const char*>& defaults = DefaultFaults();
        for (int i = 0; i < n.faults; ++i)
            ok &= fault
                      .Text(1, i < static_cast<int>(defaults.size())
                                   ? QByteArray(defaults[static_cast<size_t>(i)])
                                   : "Fault " + QByteArray::number(i + 1))
                      .Run();
        Insert location(db, "insert into LOCATION(LABEL) values(?)");
        for (int i = 1; i <= n.locations; ++i)
            ok &= location.Text(1, "Shelf " + QByteArray::number(i)).Run();
        Insert origin(db, "insert into ORIGIN(NAME, ORIGIN, COMMENTARY) values(?, ?, ?)");
        for (int i = 1; i <= n.origins; ++i)
            ok &= origin.Text(1, "Seller " + QByteArray::number(i))
                      .Text(2, "Auction " + QByteArray::number(i))
                      .Text(3, "Bought in lots")
                      .Run();
    }
    // Fault entries in label order, as the board editor writes them.
    const std::vector<long long> faultOrder = FaultOrder(db);
    Insert board(
        db, "insert into PCB(ID, GAME_ID, PCB_TYPE_ID, PCB_STATE_ID, PCB_FAULT_OPTION, TAG, LOCATION_ID, "
            "ORIGIN_ID, LAST_TEST_DATE) values(?, ?, ?, ?, ?, ?, ?, ?, ?)");
    Insert entry(db,
                 "insert into PCB_ACTION(PCB_ID, PARENT_ID, ACTION_DATE, COMMENTARY, FINISHED, ACTION_TYPE) "
                 "values(?, ?, ?, ?, ?, ?)");
    const QDateTime start(QDate(2015, 1, 1), QTime(9, 0));
    for (int b = 1; b <= n.boards && ok; ++b) {
        QByteArray faults;
        for (long long id : faultOrder)
            faults += QByteArray::number(id) + (pick(8) == 0 ? ":1;" : ":0;");
        board.Int(1, b).Int(2, 1 + pick(n.games)).Int(3, 1 + pick(3)).Int(4, 1 + pick(8)).Text(5, faults);
        board.Text(6, "T" + QByteArray::number(b)).Int(7, 1 + pick(n.locations)).Int(8, 1 + pick(n.origins));
        board.Text(9, start.date().addDays(pick(3000)).toString("yyyy-MM-dd").toUtf8());
        ok &= board.Run();
        const int entries = pick(n.maxEntries + 1);
        QDateTime when = start.addSecs(static_cast<qint64>(pick(2000)) * 86400);
        for (int e = 1; e <= entries; ++e) {
            const bool analysis = e == 1 || pick(4) == 0;
            const int parent = analysis ? 0 : 1 + pick(e - 1);
            when = when.addSecs(3600 + pick(86400));
            entry.Int(1, b).Int(2, parent).Text(3, when.toString("yyyy-MM-dd hh:mm:ss").toUtf8());
            entry.Text(4, kNotes[pick(8)]).Text(5, !analysis && pick(2) ? "1" : "0").Int(6, analysis ? 0 : 1);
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
    Insert board(db,
                 "insert into PCB(GAME_ID, PCB_TYPE_ID, PCB_STATE_ID, PCB_FAULT_OPTION, TAG, LOCATION_ID, "
                 "ORIGIN_ID) values(1, 1, 4, ?, 'heavy', 1, 1)");
    board.Text(1, faults).Run();
    const long long id = db.GetInsertedId();
    Insert entry(db,
                 "insert into PCB_ACTION(PCB_ID, PARENT_ID, ACTION_DATE, COMMENTARY, FINISHED, ACTION_TYPE) "
                 "values(?, ?, ?, ?, ?, ?)");
    QDateTime when(QDate(2020, 1, 1), QTime(8, 0));
    for (int e = 1; e <= entries; ++e) {
        const bool analysis = e % 10 == 1;
        when = when.addSecs(600);
        entry.Int(1, id).Int(2, analysis ? 0 : e - 1).Text(3, when.toString("yyyy-MM-dd hh:mm:ss").toUtf8());
        entry.Text(4, kNotes[e % 8]).Text(5, e % 3 ? "0" : "1").Int(6, analysis ? 0 : 1).Run();
    }
    db.Commit();
    return id;
}
