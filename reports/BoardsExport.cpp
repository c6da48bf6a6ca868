#include "reports/BoardsExport.h"

#include "db/FaultOptions.h"
#include "kit/sql/Session.h"
#include "kit/sql/Sql.h"
#include "kit/ui/Prompts.h"
#include "reports/CsvWriter.h"
#include "reports/SaveChoice.h"
#include "reports/ShownTable.h"

#include <QDate>
#include <QDir>
#include <QLocale>
#include <QSaveFile>
#include <algorithm>
#include <functional>
#include <map>

namespace {

const QString Filter = QStringLiteral("CSV files (*.csv);;All files (*)");

QString Date(const kit::Value& v) {
    // A date column reads as a date; a computed one (the newest entry) as its stored text.
    QDate d = v.ToDate();
    if (!d.isValid())
        d = QDate::fromString(v.ToText().left(10), QStringLiteral("yyyy-MM-dd"));
    // YYYY-MM-DD: every spreadsheet reads it as a date, whatever its language.
    return d.isValid() ? d.toString(Qt::ISODate) : QString();
}

QString GameText(const QString& maker, const QString& game) {
    if (maker.isEmpty() || game.isEmpty())
        return maker + game;
    return maker + QStringLiteral(" - ") + game;
}

void TellWritten(int64_t boards, const QString& path) {
    kit::PromptOK(QStringLiteral("%1 written to %2.")
                      .arg(boards == 1 ? QStringLiteral("1 board")
                                       : QLocale(QLocale::English).toString(static_cast<qlonglong>(boards)) +
                                             QStringLiteral(" boards"),
                           QDir::toNativeSeparators(path)));
}

// The rows after the titles are boards.
void Write(const QString& title, const QString& suggested, const std::vector<QStringList>& rows) {
    const QString path = ChooseSavePath(title, Filter, suggested, QStringLiteral("csv"));
    if (path.isEmpty())
        return;
    QString error;
    if (!WriteCsvFile(path, rows, error)) {
        kit::PromptOK(QStringLiteral("The file could not be written.\n\n") + error);
        return;
    }
    TellWritten(rows.empty() ? 0 : static_cast<int64_t>(rows.size()) - 1, path);
}

} // namespace

bool WriteCsvFile(const QString& path, const std::vector<QStringList>& rows, QString& error) {
    CsvWriter csv;
    for (const QStringList& row : rows)
        csv.Row(row);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(csv.Bytes()) != csv.Bytes().size() || !file.commit()) {
        error = file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}

void ExportShownList(const QTableView& view) {
    Write(QStringLiteral("Export"), QStringLiteral("Pcbs list.csv"), ShownTable::Of(view).Texts(ShownTable::Dates::Iso));
}

namespace {

const QStringList AllBoardsTitles = {"Game",   "Type",   "Tag",         "Location",  "State",     "Maker",
                                     "Tested last", "Faults", "Origin", "Log entries", "Last entry"};

// Every board's row, in the list's order, each handed to `row` as it is read (a million boards
// are never all in memory at once). False when the boards could not all be read.
bool ForEachBoard(kit::Session& session, const std::function<bool(const QStringList&)>& row) {
    std::map<int64_t, QString> faults;
    std::vector<int64_t> faultOrder;
    kit::Sql sql(session);
    sql.Execute(QStringLiteral("select ID, LABEL from PCB_FAULT order by LABEL"));
    while (sql.Fetch()) {
        faults[sql[0].ToInt64()] = sql[1].ToText();
        faultOrder.push_back(sql[0].ToInt64());
    }
    if (sql.WasError())
        return false;
    sql.Execute(QStringLiteral(
        "select MAKER.MAKER_NAME, GAME.GAME_NAME, PCB_TYPE.LABEL, PCB.TAG, LOCATION.LABEL, PCB_STATE.LABEL, "
        "PCB.LAST_TEST_DATE, PCB.PCB_FAULT_OPTION, ORIGIN.ORIGIN, coalesce(LOG.ENTRIES, 0), LOG.NEWEST "
        "from PCB "
        "left join GAME on PCB.GAME_ID = GAME.ID "
        "left join MAKER on GAME.MAKER_ID = MAKER.ID "
        "left join PCB_TYPE on PCB.PCB_TYPE_ID = PCB_TYPE.ID "
        "left join PCB_STATE on PCB.PCB_STATE_ID = PCB_STATE.ID "
        "left join LOCATION on PCB.LOCATION_ID = LOCATION.ID "
        "left join ORIGIN on PCB.ORIGIN_ID = ORIGIN.ID "
        "left join (select PCB_ID, count(*) as ENTRIES, max(ACTION_DATE) as NEWEST from PCB_ACTION "
        "group by PCB_ID) as LOG on LOG.PCB_ID = PCB.ID "
        "order by MAKER.MAKER_NAME, GAME.GAME_NAME, PCB.ID"));
    while (sql.Fetch()) {
        // Faults in the editor's order (by label), whatever order they were stored in.
        const std::vector<int64_t> ticked = FaultOptions::TickedIds(sql[7].ToText());
        QStringList labels;
        for (int64_t id : faultOrder)
            if (std::find(ticked.begin(), ticked.end(), id) != ticked.end())
                labels << faults[id];
        const QString maker = sql[0].ToText();
        if (!row({GameText(maker, sql[1].ToText()), sql[2].ToText(), sql[3].ToText(), sql[4].ToText(),
                  sql[5].ToText(), maker, Date(sql[6]), labels.join(QStringLiteral(", ")), sql[8].ToText(),
                  QString::number(sql[9].ToInt64()), Date(sql[10])}))
            return true;
    }
    return !sql.WasError();
}

} // namespace

bool AllBoardsTable(kit::Session& session, std::vector<QStringList>& rows) {
    rows.clear();
    rows.push_back(AllBoardsTitles);
    return ForEachBoard(session, [&](const QStringList& row) {
        rows.push_back(row);
        return true;
    });
}

AllBoardsWrite WriteAllBoards(kit::Session& session, const QString& path, QString& error, int64_t* boards) {
    int64_t count = 0;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = file.errorString();
        return AllBoardsWrite::FileFailed;
    }
    // The rows go to the file as they are read, a buffer at a time; the file replaces the old one
    // only once every row is in it.
    constexpr qsizetype kFlushAt = qsizetype(1) << 20;
    CsvWriter csv;
    bool written = true;
    auto flush = [&] {
        const QByteArray bytes = csv.Take();
        written = written && file.write(bytes) == bytes.size();
        return written;
    };
    csv.Row(AllBoardsTitles);
    const bool read = ForEachBoard(session, [&](const QStringList& row) {
        csv.Row(row);
        ++count;
        return csv.Bytes().size() < kFlushAt || flush();
    });
    if (!read) {
        file.cancelWriting();
        return AllBoardsWrite::ReadFailed;
    }
    if (!flush() || !file.commit()) {
        error = file.errorString();
        file.cancelWriting();
        return AllBoardsWrite::FileFailed;
    }
    if (boards)
        *boards = count;
    return AllBoardsWrite::Done;
}

void ExportAllBoards(kit::Session& session) {
    const QString path = ChooseSavePath(QStringLiteral("Export boards as CSV"), Filter,
                                        QStringLiteral("DUVO boards.csv"), QStringLiteral("csv"));
    if (path.isEmpty())
        return;
    QString error;
    int64_t boards = 0;
    switch (WriteAllBoards(session, path, error, &boards)) {
    case AllBoardsWrite::Done:
        TellWritten(boards, path);
        break;
    case AllBoardsWrite::ReadFailed:
        // A file with a part of the collection would pass for the whole of it: none is written.
        kit::PromptReadFailure(session, kit::Unread::Boards);
        break;
    case AllBoardsWrite::FileFailed:
        kit::PromptOK(QStringLiteral("The file could not be written.\n\n") + error);
        break;
    }
}
