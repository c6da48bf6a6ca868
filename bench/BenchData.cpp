/*
 * Hands out paths of database files in one directory beside the executable. The sample files are
 * generated when their path does not exist yet and are reused by later runs, while the empty one
 * is deleted on each call so that its caller starts afresh.
 */
#include "bench/BenchData.h"

#include "sample/SampleCollection.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace {
QString DataDir() {
    const QString dir = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("bench-data"));
    QDir().mkpath(dir);
    return dir;
}
} // namespace

QString SampleDatabase(int boards) {
    // The generator's version is in the name, so a change to it never reuses an old file.
    const QString path = QDir(DataDir()).filePath(QStringLiteral("sample-v1-%1.db").arg(boards));
    if (!QFile::exists(path)) {
        SampleSizes sizes;
        sizes.boards = boards;
        // Made under another name and renamed only on success, so an interrupted run leaves
        // nothing that the exists() test would take for a finished sample.
        const QString partial = path + QStringLiteral(".part");
        if (MakeSampleCollection(partial, sizes))
            QFile::rename(partial, path);
    }
    return path;
}

QString MillionBoards() {
    const QString path = QDir(DataDir()).filePath(QStringLiteral("sample-v1-1000000-short-logs.db"));
    if (!QFile::exists(path)) {
        SampleSizes sizes;
        sizes.boards = 1000000;
        sizes.maxEntries = 2; // opening the list reads no log
        const QString partial = path + QStringLiteral(".part");
        if (MakeSampleCollection(partial, sizes))
            QFile::rename(partial, path);
    }
    return path;
}

QString EmptyDatabase() {
    const QString path = QDir(DataDir()).filePath(QStringLiteral("empty.db"));
    // Only the old file goes here; the caller opens the path and creates the schema.
    QFile::remove(path);
    return path;
}
