#include "app/CollectionLock.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

namespace {

QString ThisHost() {
    return QSysInfo::machineHostName();
}

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.read(4096) : QByteArray();
}

} // namespace

CollectionLock::CollectionLock(const QString& path) : path_(path) {}

CollectionLock::~CollectionLock() {
    Release();
}

// The note's lines: the process id, the program, the computer, the moment it started (the layout
// of the lock files of earlier versions, which had no moment: their file time stands for it).
void CollectionLock::ReadNote() {
    otherHost_.clear();
    otherSince_ = {};
    const QList<QByteArray> lines = ReadAll(NotePath()).split('\n');
    if (lines.size() < 3)
        return;
    const QString host = QString::fromUtf8(lines[2]).trimmed();
    if (host.isEmpty() || host == ThisHost() || host.contains(QChar(0)))
        return;
    otherHost_ = host;
    otherSince_ = lines.size() > 3 ? QDateTime::fromString(QString::fromUtf8(lines[3]).trimmed(), Qt::ISODate)
                                   : QDateTime();
    if (!otherSince_.isValid())
        otherSince_ = QFileInfo(NotePath()).lastModified();
    otherSince_ = otherSince_.toLocalTime();
}

void CollectionLock::WriteNote() {
    const QByteArray note = QByteArray::number(QCoreApplication::applicationPid()) + "\nDUVO\n" +
                            ThisHost().toUtf8() + '\n' +
                            QDateTime::currentDateTime().toString(Qt::ISODate).toUtf8() + '\n';
    QFile f(NotePath());
    // A folder that can't be written keeps no note; the file's own lock still holds.
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(note) == note.size() && f.flush())
        note_ = note;
}

CollectionLock::Taken CollectionLock::Take() {
    const FileLock::Result locked = file_.Lock(path_);
    ReadNote();
    if (locked == FileLock::Result::Busy)
        return otherHost_.isEmpty() ? Taken::Busy : Taken::OtherHost;
    if (!otherHost_.isEmpty())
        return Taken::OtherHost;
    WriteNote();
    return locked == FileLock::Result::Locked ? Taken::Yes : Taken::Unavailable;
}

void CollectionLock::TakeOver() {
    WriteNote();
}

bool CollectionLock::Renew() {
    file_.Unlock();
    if (file_.Lock(path_) == FileLock::Result::Busy)
        return false;
    if (note_.isEmpty())
        WriteNote();
    return true;
}

void CollectionLock::Release() {
    file_.Unlock();
    // Another computer's note, written since, stays.
    if (!note_.isEmpty() && ReadAll(NotePath()) == note_)
        QFile::remove(NotePath());
    note_.clear();
}
