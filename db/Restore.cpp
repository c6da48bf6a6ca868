/*
 * Checks whether a backup can serve as the collection and swaps it in by renames.
 * RestoreCollection writes a full copy beside the collection, moves the old file into the backups
 * folder and then gives the copy its name. FinishInterruptedRestore tells from the files present
 * how far an earlier run came, so it has to run before anything creates a new file under the
 * collection's name; otherwise it deletes the copy.
 */
#include "db/Restore.h"

#include "db/Backups.h"
#include "db/Integrity.h"
#include "kit/sql/Session.h"
#include "kit/sql/SqlBackup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const char* const Companions[] = {"-journal", "-wal", "-shm"};

QString Restoring(const QString& collection) {
    return collection + QStringLiteral(".restoring");
}

// Moves a database file and the journal files that belong to it.
bool MoveWithJournal(const QString& from, const QString& to) {
    if (!QFile::rename(from, to))
        return false;
    // SQLite finds these files by the database's name. A -wal or -journal left behind would be
    // taken as belonging to the restored file.
    for (const char* suffix : Companions) {
        const QString s = QString::fromLatin1(suffix);
        if (QFileInfo::exists(from + s))
            QFile::rename(from + s, to + s);
    }
    return true;
}

} // namespace

QString RestoreProblem(const QString& candidate, const QString& collection) {
    // The canonical path is empty for a file that does not exist, so without the isEmpty test two
    // missing files would pass for the same one.
    const QString a = QFileInfo(candidate).canonicalFilePath();
    if (!a.isEmpty() && a == QFileInfo(collection).canonicalFilePath())
        return QStringLiteral("it is the collection file itself");
    if (!QFileInfo(candidate).isFile())
        return QStringLiteral("it is not a file");
    kit::Session s;
    if (!s.OpenReadOnly(candidate))
        return s.GetLastError();
    const QString damage = QuickCheck(s);
    if (!damage.isEmpty())
        return QStringLiteral("it is damaged: ") + damage;
    const QStringList missing = MissingTables(s);
    if (!missing.isEmpty())
        return QStringLiteral("it is not a DUVO collection (it has no table %1)")
            .arg(missing.join(QStringLiteral(", ")));
    return {};
}

bool RestoreCollection(const QString& collection, const QString& backup, const QDateTime& when,
                       QString* keptAs, QString* error) {
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    const QString copy = Restoring(collection);
    {
        kit::Session source;
        if (!source.OpenReadOnly(backup))
            return fail(source.GetLastError());
        QString why;
        if (!kit::CopyDatabase(source, copy, &why))
            return fail(why);
    }
    QString kept;
    if (QFileInfo::exists(collection)) {
        const Backups backups(collection);
        kept = backups.BeforeRestorePath(when);
        if (!QDir().mkpath(backups.Folder()) || !MoveWithJournal(collection, kept)) {
            QFile::remove(copy);
            return fail(QStringLiteral("the collection file can't be moved into %1")
                            .arg(QDir::toNativeSeparators(backups.Folder())));
        }
    }
    if (!QFile::rename(copy, collection)) {
        // `kept` is empty when there was no collection to move; otherwise the old one gets its
        // name back.
        if (!kept.isEmpty())
            MoveWithJournal(kept, collection);
        QFile::remove(copy);
        return fail(QStringLiteral("the copy can't take the collection's name"));
    }
    if (keptAs)
        *keptAs = kept;
    return true;
}

void FinishInterruptedRestore(const QString& collection) {
    const QString copy = Restoring(collection);
    // A copy cut short while it was being written: never the collection, and as large as it.
    QFile::remove(copy + QStringLiteral(".part"));
    QFile::remove(copy + QStringLiteral(".part-journal"));
    if (!QFileInfo::exists(copy))
        return;
    // No collection beside a finished copy means the run stopped between the two moves, so the
    // last rename is made now.
    if (!QFileInfo::exists(collection))
        QFile::rename(copy, collection);
    else
        QFile::remove(copy);
}
