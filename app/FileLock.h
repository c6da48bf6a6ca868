#pragma once

#include <QString>
#include <memory>

class QLockFile;

// An advisory lock on a file itself rather than on a name: whatever path reaches the file (a
// symbolic or hard link, a bind mount, another spelling), a second lock on it is refused. It ends
// with this object or with the process, so a killed program leaves none behind.
//
// On Linux it is an open-file lock on one byte past those SQLite locks, so it neither meets
// SQLite's own locks nor ends when another descriptor of the file is closed; other POSIX systems
// take a record lock on that byte, and the rest a lock file beside the file's real path.
class FileLock {
public:
    enum class Result { Locked, Busy, Unavailable };

    FileLock();
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Locks the regular file at `path`, making it empty when it is missing. Busy while another
    // holds it; Unavailable when it can't be opened for writing (a read-only file or folder).
    Result Lock(const QString& path);
    void Unlock();
    bool IsLocked() const;

private:
    int fd_ = -1;
    std::unique_ptr<QLockFile> fallback_;
};
