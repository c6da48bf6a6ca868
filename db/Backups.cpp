/*
 * Names, lists, checks and prunes the database copies in the folder beside a collection. The file
 * name carries the facts: BackupName() reads back the day, minute, serial and manual mark that
 * NewPath() composes, and a name it does not match is neither listed nor rotated. MakeAutomatic()
 * clears leftovers, picks a free name, copies, and only then calls Rotate(), so a failed copy
 * costs no older backup. The folder is read anew for each list, and soundness is tested by opening
 * the files.
 */
#include "db/Backups.h"

#include "db/Integrity.h"
#include "kit/sql/Session.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

namespace {

// Captures 1 to 4 are the day, the time, the serial and the manual mark:
// DUVO-2026-12-22-0930-2-manual.db gives 2026-12-22, 0930, 2 and -manual. Names with
// "before-restore" or "before-recovery" do not match, which keeps those copies out of the lists
// and out of the rotation.
const QRegularExpression& BackupName() {
    static const QRegularExpression name(
        QStringLiteral("^DUVO-(\\d{4}-\\d\\d-\\d\\d)-(\\d{4})(?:-(\\d+))?(-manual)?\\.db$"));
    return name;
}

QString Stamp(const QDateTime& when) {
    return when.toString(QStringLiteral("yyyy-MM-dd-HHmm"));
}

} // namespace

Backups::Backups(const QString& collection)
    : folder_(QFileInfo(collection).absoluteDir().filePath(QStringLiteral("backups"))) {}

QStringList Backups::Listed(bool withManual) const {
    struct Found {
        qint64 written; // ms since the epoch
        QString stamp;
        int serial;
        QString path;
    };
    std::vector<Found> found;
    for (const QString& name : QDir(folder_).entryList(QDir::Files)) {
        const QRegularExpressionMatch m = BackupName().match(name);
        if (!m.hasMatch() || (!withManual && !m.captured(4).isEmpty()))
            continue;
        // The first backup of a minute has no serial and counts as 1, below the -2 that follows
        // it. Compared as a number, so -10 is newer than -9.
        const int serial = m.captured(3).isEmpty() ? 1 : m.captured(3).toInt();
        const QString path = QDir(folder_).filePath(name);
        found.push_back({QFileInfo(path).lastModified().toMSecsSinceEpoch(), m.captured(1) + m.captured(2), serial,
                         path});
    }
    // The name only orders backups written in the same moment.
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        if (a.written != b.written)
            return a.written > b.written;
        return a.stamp != b.stamp ? a.stamp > b.stamp : a.serial > b.serial;
    });
    QStringList paths;
    for (const Found& f : found)
        paths << f.path;
    return paths;
}

QStringList Backups::Automatic() const {
    return Listed(false);
}

QStringList Backups::All() const {
    return Listed(true);
}

bool Backups::HasAutomaticOn(const QDate& day, const std::atomic<bool>* stop) const {
    const QString prefix =
        QStringLiteral("DUVO-") + day.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('-');
    // The name is tested first, so only files of that day are opened and checked.
    for (const QString& path : Automatic())
        if (QFileInfo(path).fileName().startsWith(prefix) && IsSound(path, stop))
            return true;
    return false;
}

bool Backups::IsSound(const QString& path, const std::atomic<bool>* stop) {
    if (QFileInfo(path).size() == 0) // SQLite takes an empty file for an empty database
        return false;
    kit::Session s;
    if (!s.OpenReadOnly(path))
        return false;
    // The handler's false breaks off a running check once `stop` is set. The flag is read again in
    // the result, so that a check cut short is not taken for a passed one.
    if (stop)
        s.SetProgressHandler(1000, [stop] { return !stop->load(); });
    return QuickCheck(s).isEmpty() && MissingTables(s).isEmpty() && !(stop && stop->load());
}

QString Backups::NewestSound() const {
    for (const QString& path : All())
        if (IsSound(path))
            return path;
    return {};
}

QString Backups::FreePath(const QString& stem) const {
    const QDir dir(folder_);
    QString path = dir.filePath(stem + QStringLiteral(".db"));
    // Counts up from 2 until a name is free: stem.db, stem-2.db, stem-3.db. The name is only found
    // here, not reserved.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = dir.filePath(QStringLiteral("%1-%2.db").arg(stem).arg(n));
    return path;
}

QString Backups::NewPath(const QDateTime& when, const QString& suffix) const {
    if (suffix.isEmpty())
        return FreePath(QStringLiteral("DUVO-") + Stamp(when));
    // A serial goes before the suffix, where the names' pattern expects it.
    const QDir dir(folder_);
    QString path = dir.filePath(QStringLiteral("DUVO-%1%2.db").arg(Stamp(when), suffix));
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = dir.filePath(QStringLiteral("DUVO-%1-%2%3.db").arg(Stamp(when)).arg(n).arg(suffix));
    return path;
}

QString Backups::BeforeRestorePath(const QDateTime& when) const {
    return FreePath(QStringLiteral("DUVO-before-restore-") + Stamp(when));
}

QString Backups::KeepBeforeRecovery(const QString& collection, const QDateTime& when, QString* error) const {
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return QString();
    };
    if (!QDir().mkpath(folder_))
        return fail(QStringLiteral("the folder %1 can't be made").arg(QDir::toNativeSeparators(folder_)));
    const QString copy = FreePath(QStringLiteral("DUVO-before-recovery-") + Stamp(when));
    // Without the three characters of ".db", so a journal's copy shares the serial of the
    // database's copy: …-0930-2.db goes with …-0930-2.wal.
    const QString stem = copy.left(copy.size() - 3);
    QStringList made;
    auto keep = [&](const QString& from, const QString& to) {
        QFile source(from);
        if (source.copy(to)) {
            made << to;
            return true;
        }
        // All or nothing: copies already made are removed when a later one fails, since a database
        // without its journal would not open as the file was.
        for (const QString& path : made)
            QFile::remove(path);
        fail(QStringLiteral("%1 could not be copied into %2 (%3)")
                 .arg(QFileInfo(from).fileName(), QDir::toNativeSeparators(folder_), source.errorString()));
        return false;
    };
    if (!keep(collection, copy))
        return {};
    const std::pair<const char*, const char*> journals[] = {{"-journal", ".journal"}, {"-wal", ".wal"}};
    for (const auto& [suffix, kept] : journals) {
        const QString journal = collection + QLatin1String(suffix);
        // A journal that does not exist has size 0 here and is passed over like an empty one.
        if (QFileInfo(journal).size() > 0 && !keep(journal, stem + QLatin1String(kept)))
            return {};
    }
    return copy;
}

QString Backups::MakeAutomatic(kit::Session& source, const QDateTime& when, QString* error,
                               const kit::CopyProgress& progress, int pagesPerStep) const {
    if (!QDir().mkpath(folder_)) {
        if (error)
            *error = QStringLiteral("the folder %1 can't be made").arg(QDir::toNativeSeparators(folder_));
        return {};
    }
    // Automatic copies cut short by an earlier end of the program.
    for (const QString& name :
         QDir(folder_).entryList({QStringLiteral("*.part"), QStringLiteral("*.part-journal")}, QDir::Files)) {
        // Cutting at the last ".part" turns both DUVO-2026-12-22-0930.db.part and its
        // .part-journal into the backup's own name. Unfinished manual copies and files with
        // foreign names are left alone.
        const QRegularExpressionMatch m =
            BackupName().match(name.left(name.lastIndexOf(QStringLiteral(".part"))));
        if (m.hasMatch() && m.captured(4).isEmpty())
            QFile::remove(QDir(folder_).filePath(name));
    }
    const QString path = NewPath(when);
    if (!kit::CopyDatabase(source, path, error, progress, pagesPerStep))
        return {};
    Rotate();
    return path;
}

void Backups::Rotate() const {
    const QStringList automatic = Automatic();
    // The list is newest first, so index 10 is the eleventh newest and the first to go. With ten
    // or fewer the loop does nothing.
    for (int i = Kept; i < automatic.size(); ++i)
        QFile::remove(automatic[i]);
}
