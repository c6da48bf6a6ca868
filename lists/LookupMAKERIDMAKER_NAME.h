#pragma once

#include "kit/sql/Session.h"
#include "kit/ui/Convert.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <cstdint>
#include <functional>

// Shows a maker id as the maker's name, read through the session of the last Revalidate() (the
// games list calls it with its own before each load of its grid; before any, every id shows
// empty). Names are kept in a process-wide cache that is emptied when more than 600 seconds have
// passed since it was last emptied, and by Revalidate() when the file changed since the names were
// read: through this connection, another program, a restore that reopened it, or another
// connection altogether. An id with no
// maker shows empty; it is remembered as missing until the next Revalidate() or
// ForgetMissing(), so that painting the grid never runs a select.
class LookupMAKERIDMAKER_NAME : public kit::Convert {
public:
    using Clock = std::function<QDateTime()>;

    ~LookupMAKERIDMAKER_NAME() override;

    // The one instance: made on first use, kept until the process ends.
    static LookupMAKERIDMAKER_NAME& Instance();

    // Null stays null; anything else is taken as an integer id.
    kit::Value Format(const kit::Value& v) const override;

    // The system clock unless set (tests move time with their own); an empty clock restores it.
    void SetClock(Clock clock);
    // Ids found missing are looked up again at their next conversion.
    void ForgetMissing();
    // ForgetMissing(), and the whole cache emptied when the file changed since it was filled;
    // names are read through `session` from now on, which must outlive the conversions.
    void Revalidate(kit::Session& session);

private:
    LookupMAKERIDMAKER_NAME();
    QDateTime Now() const;
    void ExpireCache() const;

    Clock clock_;
    mutable QHash<int64_t, QString> makerNameCache;
    mutable QSet<int64_t> missing_;   // ids that named no maker, or could not be read
    mutable QDateTime cacheTime;      // when the cache was last emptied; unset at first
    kit::Session::DataStamp filled_;  // the file as it was when the cache was last revalidated
    kit::Session* session_ = nullptr; // the one last revalidated on
};
