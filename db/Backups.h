#pragma once

#include "kit/sql/SqlBackup.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <atomic>

namespace kit {
class Session;
}

// The backups/ folder beside a collection file. Automatic backups are named after the moment
// they were taken (DUVO-2026-12-22-0930.db, then -2, -3 for more in the same minute); the newest
// ten are kept. A manual one proposed here ends in "-manual" and is never removed. Which backup is
// newest goes by the time its file was written, not by its name: a clock set back names a new
// backup as if it were old.
class Backups {
public:
    static constexpr int Kept = 10;

    explicit Backups(const QString& collection);

    QString Folder() const { return folder_; }
    // Automatic backups, newest first.
    QStringList Automatic() const;
    // Automatic and manual backups, newest first: what a damaged file may be restored from.
    QStringList All() const;
    // Whether an automatic backup named after `day` is sound; a file that only has the name (empty,
    // unreadable, damaged) does not count. `stop` ends the check early (then: false).
    bool HasAutomaticOn(const QDate& day, const std::atomic<bool>* stop = nullptr) const;
    // The newest backup that passes the quick check; empty when there is none.
    QString NewestSound() const;
    // Whether the file opens, passes the quick check and has DUVO's tables.
    static bool IsSound(const QString& path, const std::atomic<bool>* stop = nullptr);

    // A name not yet taken in the folder, for a backup taken at `when`.
    QString NewPath(const QDateTime& when, const QString& suffix = {}) const;
    QString BeforeRestorePath(const QDateTime& when) const;

    // Copies the collection file byte for byte, before SQLite plays back the journal beside it, as
    // DUVO-before-recovery-….db, and each journal that is not empty as the same name ending in
    // .journal or .wal, which SQLite never takes for that copy's journal: the copy opens as the
    // file was. The copy's path, or empty with the reason in `error`.
    QString KeepBeforeRecovery(const QString& collection, const QDateTime& when, QString* error) const;

    // Copies the open collection into a new automatic backup, then removes all but the newest
    // ten. The path of the backup, or empty with the reason in `error`.
    QString MakeAutomatic(kit::Session& source, const QDateTime& when, QString* error,
                          const kit::CopyProgress& progress = {}, int pagesPerStep = 1024) const;
    void Rotate() const;

private:
    QStringList Listed(bool withManual) const;
    QString FreePath(const QString& stem) const;

    QString folder_;
};
