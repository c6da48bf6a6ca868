/*
 * Gathers what a message can tell about a backup: its moment from the file name, else the file's
 * date, and its board count from a read-only query.
 */
#include "app/BackupFacts.h"

#include "kit/sql/Session.h"
#include "kit/sql/Sql.h"
#include "kit/sql/Dates.h"

#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

BackupFacts BackupFacts::Of(const QString& file) {
    BackupFacts facts;
    const QFileInfo info(file);
    // DUVO-2026-12-21-0930.db, …-manual.db, DUVO-before-restore-…: the moment is in the name; a
    // copy made otherwise has only its file's date.
    static const QRegularExpression stamp(QStringLiteral("(\\d{4})-(\\d{2})-(\\d{2})-(\\d{2})(\\d{2})"));
    const QRegularExpressionMatch m = stamp.match(info.completeBaseName());
    if (m.hasMatch())
        facts.taken = QDateTime(QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()),
                                QTime(m.captured(4).toInt(), m.captured(5).toInt()));
    // Covers a name without a stamp and one whose digits make no date, such as month 13.
    if (!facts.taken.isValid())
        facts.taken = info.lastModified();
    kit::Session s;
    // A failed open or query leaves boards at -1, which Boards() words as not counted.
    if (s.OpenReadOnly(file)) {
        kit::Sql sql(s);
        if (sql.Execute(QStringLiteral("select count(*) from PCB")) && sql.Fetch())
            facts.boards = sql[0].ToInt();
    }
    return facts;
}

QString BackupFacts::Taken() const {
    return kit::FormatDate(taken.date()) + QLatin1Char(' ') + taken.time().toString(QStringLiteral("hh:mm"));
}

QString BackupFacts::Boards() const {
    if (boards < 0)
        return tr("boards not counted");
    if (boards == 1)
        return tr("1 board");
    // The English locale groups thousands, so 1234 reads "1,234 boards".
    return tr("%1 boards").arg(QLocale(QLocale::English).toString(boards));
}
