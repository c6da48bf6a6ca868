/*
 * Locks one byte of the file through fcntl on Unix, and elsewhere takes a QLockFile next to it.
 * Lock() gives up what the object held before it tries again, so a failed attempt leaves nothing
 * locked. Either fd_ or fallback_ then carries the lock until Unlock().
 */
#include "app/FileLock.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

FileLock::FileLock() = default;

FileLock::~FileLock() {
    Unlock();
}

bool FileLock::IsLocked() const {
    return fd_ >= 0 || fallback_;
}

void FileLock::Unlock() {
#ifdef Q_OS_UNIX
    if (fd_ >= 0)
        ::close(fd_); // releases the lock
#endif
    fd_ = -1;
    fallback_.reset();
}

#ifdef Q_OS_UNIX

namespace {
// SQLite locks bytes 0x40000000 to 0x400001FF of a database; this one is past them. A lock keeps
// no byte from being read or written.
constexpr off_t LockedByte = 0x40001000;
} // namespace

FileLock::Result FileLock::Lock(const QString& path) {
    Unlock();
    const QByteArray name = QFile::encodeName(path);
    // A write lock needs a descriptor open for writing. O_CLOEXEC keeps a started program from
    // inheriting it and so prolonging an open-file lock.
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return Result::Unavailable;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return Result::Unavailable;
    }
    // Zeroed because an open-file lock requires l_pid to be 0.
    struct flock range {};
    range.l_type = F_WRLCK;
    range.l_whence = SEEK_SET;
    range.l_start = LockedByte;
    range.l_len = 1;
#ifdef F_OFD_SETLK
    int rc = ::fcntl(fd, F_OFD_SETLK, &range);
    if (rc != 0 && errno == EINVAL) // a kernel without open-file locks
        rc = ::fcntl(fd, F_SETLK, &range);
#else
    const int rc = ::fcntl(fd, F_SETLK, &range);
#endif
    if (rc == 0) {
        fd_ = fd;
        return Result::Locked;
    }
    // Kept before close(), which may change errno.
    const int error = errno;
    ::close(fd);
    return error == EAGAIN || error == EACCES ? Result::Busy : Result::Unavailable;
}

#else

FileLock::Result FileLock::Lock(const QString& path) {
    Unlock();
    if (!QFileInfo::exists(path)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadWrite))
            return Result::Unavailable;
    }
    // Links and other spellings resolve to one path, so they meet at one lock file.
    const QString real = QFileInfo(path).canonicalFilePath();
    if (real.isEmpty())
        return Result::Unavailable;
    auto lock = std::make_unique<QLockFile>(real + QStringLiteral(".held"));
    // With 0, age alone never makes the lock file stale.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        fallback_ = std::move(lock);
        return Result::Locked;
    }
    return lock->error() == QLockFile::LockFailedError ? Result::Busy : Result::Unavailable;
}

#endif
