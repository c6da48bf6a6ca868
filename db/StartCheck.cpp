#include "db/StartCheck.h"

#include "db/Backups.h"
#include "db/Integrity.h"
#include "kit/sql/Session.h"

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
    session.SetInterrupt(options.stop);
    result.problem = QuickCheck(session);
    if (Stopped(options)) {
        result = {};
        result.stopped = true;
        return result;
    }
    const Backups backups(collection);
    if (!result.problem.isEmpty()) {
        result.soundBackup = backups.NewestSound();
        return result;
    }
    if (!options.backUp || (!options.always && backups.HasAutomaticOn(options.now.date())))
        return result;
    const kit::CopyProgress progress = [&](int done, int total) {
        return !Stopped(options) && (!options.progress || options.progress(done, total));
    };
    result.backup =
        backups.MakeAutomatic(session, options.now, &result.backupError, progress, options.pagesPerStep);
    if (result.backup.isEmpty() && Stopped(options)) {
        result.backupError.clear();
        result.stopped = true;
    }
    return result;
}
