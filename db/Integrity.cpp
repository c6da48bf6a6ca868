/*
 * Asks SQLite whether the file is sound and whether the expected tables are in it. QuickCheck
 * returns an empty string for a sound file, otherwise a short text to show, which may be the
 * session's error. MissingTables compares the expected names with what SchemaObjects lists.
 */
#include "db/Integrity.h"

#include "db/Schema.h"
#include "kit/sql/Session.h"
#include "kit/sql/Sql.h"

namespace {
constexpr int LinesShown = 3;
constexpr int LineLength = 160;
} // namespace

QString QuickCheck(kit::Session& session, QString* all) {
    kit::Sql sql(session);
    if (!sql.Execute(QStringLiteral("pragma quick_check")))
        return session.GetLastError();
    // One finding may hold several lines of its own.
    QStringList lines;
    while (sql.Fetch())
        lines << sql[0].ToText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Fetch also ends the loop on an error, so this must come before the lines are judged.
    if (session.WasError())
        return session.GetLastError();
    if (lines == QStringList{QStringLiteral("ok")})
        return {};
    if (lines.isEmpty())
        return QStringLiteral("the check gave no result");
    // The heading names the schema searched, always the same one; the details keep it.
    const int heading = lines.size() > 1 && lines.front().startsWith(QLatin1String("*** in database ")) ? 1 : 0;
    QStringList shown;
    // The heading does not count: with it, four lines are three findings and nothing is cut.
    bool cut = lines.size() - heading > LinesShown;
    for (const QString& line : lines.mid(heading, LinesShown)) {
        cut |= line.size() > LineLength;
        // A line of 200 characters becomes 159 plus the ellipsis.
        shown << (line.size() > LineLength ? line.left(LineLength - 1) + QChar(0x2026) : line);
    }
    // Left untouched when nothing was shortened.
    if (all && cut)
        *all = lines.join(QLatin1Char('\n'));
    return shown.join(QLatin1Char('\n'));
}

QStringList MissingTables(kit::Session& session) {
    const QStringList tables = SchemaObjects(session, QStringLiteral("table"));
    QStringList missing;
    // SQLite table names ignore case, so the comparison does too.
    for (const QString& t : DuvoTables())
        if (!tables.contains(t, Qt::CaseInsensitive))
            missing << t;
    return missing;
}

QStringList SchemaObjects(kit::Session& session, const QString& type) {
    kit::Sql sql(session);
    QStringList names;
    if (sql.Execute(QStringLiteral("select name from sqlite_master where type = ? order by name"),
                    {kit::Value(type)}))
        while (sql.Fetch())
            names << sql[0].ToText();
    return names;
}
