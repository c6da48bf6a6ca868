/*
 * Copies an open SQLite database page by page into a ".part" file beside the target, then renames
 * that file to the target's name. CopyDatabase() owns the destination connection and the part
 * file, while Step() loops over the backup until it is done, fails or is told to stop. The first
 * failure is kept in `why`, and whatever has been opened is still closed before `why` is looked
 * at. A non-empty `why` removes the part file and becomes the reported reason.
 */
#include "kit/sql/SqlBackup.h"

#include "kit/sql/Session.h"

#include <QFile>
#include <filesystem>
#include <sqlite3.h>
#include <system_error>

namespace kit {

namespace {

// The journal has to go too: SQLite would take one left from an earlier run as belonging to the
// new part file and roll its pages back into it.
void RemoveCopy(const QString& part) {
    QFile::remove(part);
    QFile::remove(part + QStringLiteral("-journal"));
}

// Steps the backup to its end; false on a failure or when the progress asks to stop.
bool Step(sqlite3_backup* backup, int pagesPerStep, const CopyProgress& progress, int* rc) {
    for (;;) {
        *rc = sqlite3_backup_step(backup, pagesPerStep);
        if (*rc == SQLITE_DONE)
            return true;
        if (*rc != SQLITE_OK && *rc != SQLITE_BUSY && *rc != SQLITE_LOCKED)
            return false;
        // SQLite updates both page counts during a step. The progress is also told after a busy or
        // locked step, so a caller can stop while waiting.
        const int total = sqlite3_backup_pagecount(backup);
        if (progress && !progress(total - sqlite3_backup_remaining(backup), total))
            return false;
        if (*rc != SQLITE_OK)
            sqlite3_sleep(10); // another connection is writing: let it finish
    }
}

} // namespace

bool CopyDatabase(Session& source, const QString& target, QString* error, const CopyProgress& progress,
                  int pagesPerStep) {
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (!source.IsOpen())
        return fail(QStringLiteral("database is not open"));
    const QString part = target + QStringLiteral(".part");
    RemoveCopy(part);
    sqlite3* dest = nullptr;
    if (sqlite3_open_v2(part.toUtf8().constData(), &dest, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
        const QString why = dest ? QString::fromUtf8(sqlite3_errmsg(dest)) : QStringLiteral("out of memory");
        sqlite3_close_v2(dest);
        RemoveCopy(part);
        return fail(why);
    }
    sqlite3_backup* backup = sqlite3_backup_init(dest, "main", source.Handle(), "main");
    QString why;
    if (!backup) {
        why = QString::fromUtf8(sqlite3_errmsg(dest));
    } else {
        int rc = SQLITE_OK;
        // Step() returns false with OK, BUSY or LOCKED in rc only when the progress asked to stop;
        // any other code is a real failure.
        const bool done = Step(backup, pagesPerStep, progress, &rc);
        if (!done)
            why = rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED
                      ? QStringLiteral("stopped")
                      : QString::fromUtf8(sqlite3_errstr(rc));
        // Finishing frees the backup, so it runs after a stop too; its error counts only if no
        // earlier reason is set.
        if (sqlite3_backup_finish(backup) != SQLITE_OK && why.isEmpty())
            why = QString::fromUtf8(sqlite3_errmsg(dest));
    }
    // The connection is closed before the rename, so that the file is complete and no longer held
    // open.
    if (sqlite3_close(dest) != SQLITE_OK && why.isEmpty())
        why = QStringLiteral("the copy could not be closed");
    if (!why.isEmpty()) {
        RemoveCopy(part);
        return fail(why);
    }
    // std::filesystem::rename replaces an existing target on every platform; QFile::rename does not.
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(part.toStdU16String()),
                            std::filesystem::path(target.toStdU16String()), ec);
    if (ec) {
        RemoveCopy(part);
        return fail(QString::fromLocal8Bit(ec.message().c_str()));
    }
    return true;
}

} // namespace kit
