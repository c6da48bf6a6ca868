#pragma once

#include "app/FileLock.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

// Keeps one copy of DUVO on one collection file. The lock is on the file itself (FileLock), so it
// holds however the file is reached. Beside the path, DUVO.db.lock says which computer runs DUVO on
// the file and since when: a file shared between computers may not carry locks from one to the
// other. A note that is empty or can't be read is stale, as is one of this computer when the
// file's lock is free (its program ended without removing it).
class CollectionLock {
public:
    enum class Taken {
        Yes,
        Busy,        // another copy holds the file
        OtherHost,   // another computer's note: OtherHost() since OtherSince()
        Unavailable, // the file can't be locked (read-only): DUVO goes on without the lock
    };

    explicit CollectionLock(const QString& path);
    ~CollectionLock();
    CollectionLock(const CollectionLock&) = delete;
    CollectionLock& operator=(const CollectionLock&) = delete;

    Taken Take();
    // The user opens the file all the same: the note becomes this computer's.
    void TakeOver();
    // Locks the file now at the path (a restore put another there). False when another copy holds it.
    bool Renew();
    void Release();

    QString OtherHost() const { return otherHost_; }
    QDateTime OtherSince() const { return otherSince_; }
    QString NotePath() const { return path_ + QStringLiteral(".lock"); }

private:
    void ReadNote();
    void WriteNote();

    QString path_;
    FileLock file_;
    QByteArray note_; // as written, while the note is ours
    QString otherHost_;
    QDateTime otherSince_;
};
