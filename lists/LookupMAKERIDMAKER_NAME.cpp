#include "lists/LookupMAKERIDMAKER_NAME.h"

#include "kit/sql/Sql.h"

LookupMAKERIDMAKER_NAME::LookupMAKERIDMAKER_NAME() = default;

LookupMAKERIDMAKER_NAME::~LookupMAKERIDMAKER_NAME() = default;

LookupMAKERIDMAKER_NAME& LookupMAKERIDMAKER_NAME::Instance() {
    static LookupMAKERIDMAKER_NAME instance;
    return instance;
}

void LookupMAKERIDMAKER_NAME::SetClock(Clock clock) {
    clock_ = std::move(clock);
}

QDateTime LookupMAKERIDMAKER_NAME::Now() const {
    // Every cell asks, so the clock must be cheap: UTC needs no time-zone lookup (the local clock
    // reads the zone file each time), and the time passed is the same but across a DST change.
    return clock_ ? clock_() : QDateTime::currentDateTimeUtc();
}

void LookupMAKERIDMAKER_NAME::ExpireCache() const {
    const QDateTime now = Now();
    // A clock that went backwards keeps the cache.
    if (!cacheTime.isValid() || cacheTime.msecsTo(now) > 600 * 1000) {
        makerNameCache.clear();
        missing_.clear();
        cacheTime = now;
    }
}

void LookupMAKERIDMAKER_NAME::ForgetMissing() {
    missing_.clear();
}

void LookupMAKERIDMAKER_NAME::Revalidate(kit::Session& session) {
    ForgetMissing();
    const kit::Session::DataStamp now = session.GetDataStamp();
    if (now != filled_ || !now.IsKnown())
        makerNameCache.clear();
    filled_ = now;
}

kit::Value LookupMAKERIDMAKER_NAME::Format(kit::Session& session, const kit::Value& v) const {
    if (v.IsNull())
        return {};
    ExpireCache();
    const int64_t id = v.ToInt64();
    const auto cached = makerNameCache.constFind(id);
    if (cached != makerNameCache.constEnd())
        return kit::Value(*cached);
    if (missing_.contains(id))
        return {};
    kit::Sql sql(session);
    if (sql.Execute(QStringLiteral("select ID, MAKER_NAME from MAKER where ID = ?"), {kit::Value(id)}) &&
        sql.Fetch()) {
        const QString name = sql[1].ToText();
        makerNameCache.insert(sql[0].ToInt64(), name);
        return kit::Value(name);
    }
    missing_.insert(id);
    return {};
}
