#pragma once

#include "kit/sql/SqlBackup.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace kit {
class Session;
}

// The backups/ folder beside a collection file. Automatic backups are named after the moment
// they were taken (DUVO-2026-12-22-0930.db, then -2, -3 for more in the same minute); the newest
// ten are kept. A manual one proposed here ends in "-manual" and is never removed.
class Backups {
public:
    static constexpr int Kept = 10;

    explicit Backups(const QString& collection);

    QString Folder() const { return folder_; }
    // Automatic backups, newest first.
    QStringList Automatic() const;
    // Automatic and manual backups, newest first: what a damaged file may be restored from.
    QStringList All() const;
    bool HasAutomaticOn(const QDate& day) const;
    // The newest backup that passes the quick check; empty when there is none.
    QString NewestSound() const;

    // A name not yet taken in the folder, for a backup taken at `when`.
    QString NewPath(const QDateTime& when, const QString& suffix = {}) const;
    QString BeforeRestorePath(const QDateTime& when) const;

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
