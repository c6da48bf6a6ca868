#pragma once

#include "kit/sql/SqlBackup.h"

#include <QDateTime>
#include <QString>
#include <atomic>

struct StartCheckOptions {
    QDateTime now;
    bool backUp = true;  // take the day's automatic backup if none was taken that day
    bool always = false; // take one even then (before the schema is brought up to date)
    const std::atomic<bool>* stop = nullptr;
    kit::CopyProgress progress;
    int pagesPerStep = 1024;
};

struct StartCheckResult {
    QString problem;     // empty when the file is sound
    QString details;     // every finding, when the problem shows only the first few
    QString soundBackup; // when it is not: the newest backup that is
    QString backup;      // the backup taken, if any
    QString backupError; // why a backup that was due could not be taken
    bool stopped = false;
};

// Checks the collection file on a read-only connection of its own and, when it is sound, takes
// the automatic backup that is due; a damaged file is never backed up. A backup that can't be
// written of a file that can't be written either is no loss (nothing there can change), and is not
// reported. Runs on any thread.
StartCheckResult CheckAndBackUp(const QString& collection, const StartCheckOptions& options);
