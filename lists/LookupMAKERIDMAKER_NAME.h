#pragma once

#include "kit/sql/Session.h"
#include "kit/sql/Value.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <cstdint>
#include <functional>

// Shows a maker id as the maker's name. Names are kept in a process-wide cache that is emptied
// when more than 600 seconds have passed since it was last emptied, and by Revalidate() (the
// games list calls it before each load of its rows) when the file changed since the names were
// read: through this connection, another program, or a restore that reopened it. An id with no
// maker shows empty; it is remembered as missing until the next Revalidate() or
// ForgetMissing(), so that painting the list never runs a select.
class LookupMAKERIDMAKER_NAME {
public:
    using Clock = std::function<QDateTime()>;

    ~LookupMAKERIDMAKER_NAME();

    // The one instance: made on first use, kept until the process ends.
    static LookupMAKERIDMAKER_NAME& Instance();

    // The name of the maker with the id `v` in `session`'s file; null stays null, anything else
    // is taken as an integer id.
    kit::Value Format(kit::Session& session, const kit::Value& v) const;

    // The system clock unless set (tests move time with their own); an empty clock restores it.
    void SetClock(Clock clock);
    // Ids found missing are looked up again at their next conversion.
    void ForgetMissing();
    // ForgetMissing(), and the whole cache emptied when the file changed since it was filled.
    void Revalidate(kit::Session& session);

private:
    LookupMAKERIDMAKER_NAME();
    QDateTime Now() const;
    void ExpireCache() const;

    Clock clock_;
    mutable QHash<int64_t, QString> makerNameCache;
    mutable QSet<int64_t> missing_; // ids that named no maker, or could not be read
    mutable QDateTime cacheTime;    // when the cache was last emptied; unset at first
    kit::Session::DataStamp filled_; // the file as it was when the cache was last revalidated
};
