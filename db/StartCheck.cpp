/*
 * Opens the collection read-only, runs the quick check and, when that reports no problem, may take
 * a backup through the same session. The stop flag is polled inside running SQL, between the
 * phases and during the copy, so another thread can end the run early.
 */
#include "db/StartCheck.h"

#include "db/Backups.h"
#include "db/Integrity.h"
#include "kit/sql/Session.h"

#include <QFileInfo>

namespace {

bool Stopped(const StartCheckOptions& options) {
    return options.stop && options.stop->load();
}

} // namespace

StartCheckResult CheckAndBackUp(const QString& collection, const StartCheckOptions& options) {
    StartCheckResult result;
    kit::Session session;
    if (!session.OpenReadOnly(collection)) {
        result.problem = session.GetLastError();
        return result;
    }
    if (options.stop)
        session.SetProgressHandler(1000, [stop = options.stop] { return !stop->load(); });
    result.problem = QuickCheck(session, &result.details);
    if (Stopped(options)) {
        // A check that was cut short proves nothing about the file, so its findings are dropped,
        // not reported as damage.
        result = {};
        result.stopped = true;
        return result;
    }
    const Backups backups(collection);
    if (!result.problem.isEmpty()) {
        result.soundBackup = backups.NewestSound();
        return result;
    }
    // With `always` set, the search for a backup of that day is skipped altogether.
    if (!options.backUp ||
        (!options.always && backups.HasAutomaticOn(options.now.date(), options.stop)))
        return result;
    if (Stopped(options)) {
        result.stopped = true;
        return result;
    }
    const kit::CopyProgress progress = [&](int done, int total) {
        return !Stopped(options) && (!options.progress || options.progress(done, total));
    };
    result.backup =
        backups.MakeAutomatic(session, options.now, &result.backupError, progress, options.pagesPerStep);
    // A stop that arrives once the copy has succeeded changes nothing: the backup is still
    // reported.
    if (result.backup.isEmpty() && Stopped(options)) {
        result.backupError.clear();
        result.stopped = true;
    }
    if (result.backup.isEmpty() && !QFileInfo(collection).isWritable())
        result.backupError.clear();
    return result;
}
