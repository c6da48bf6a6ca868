#include "db/Integrity.h"

#include "db/Schema.h"
#include "kit/sql/Session.h"
#include "kit/sql/Sql.h"

namespace {
constexpr int FindingsShown = 3;
}

QString QuickCheck(kit::Session& session) {
    kit::Sql sql(session);
    if (!sql.Execute(QStringLiteral("pragma quick_check")))
        return session.GetLastError();
    QStringList findings;
    while (sql.Fetch())
        if (findings.size() < FindingsShown)
            findings << sql[0].ToText();
    if (session.WasError())
        return session.GetLastError();
    if (findings == QStringList{QStringLiteral("ok")})
        return {};
    return findings.isEmpty() ? QStringLiteral("the check gave no result") : findings.join(QLatin1Char('\n'));
}

QStringList MissingTables(kit::Session& session) {
    const QStringList tables = SchemaObjects(session, QStringLiteral("table"));
    QStringList missing;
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
