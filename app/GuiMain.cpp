#include "app/GuiMain.h"

#include "app/BackupFacts.h"
#include "app/CollectionLock.h"
#include "app/DUVO.h"
#include "app/StartUp.h"
#include "app/TermSignal.h"
#include "db/Restore.h"
#include "kit/ui/Prompts.h"
#include "kit/ui/Seam.h"
#include "kit/ui/WindowPlace.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <optional>

QString DatabasePath() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("DUVO.db"));
}

namespace {

// One life of the main window on the file; the backup to reopen on when the user asked for one.
// False when the program is to end.
bool RunOnce(const QString& path, const StartUp::Clock& clock, bool trusted, QString* restore) {
    StartUp start(path, clock);
    if (trusted)
        start.TrustReceivedObjects();
    if (!start.Open()) {
        if (!start.Declined()) {
            std::fputs("Can't create or open database file\n", stdout);
            std::fflush(stdout);
        }
        return false;
    }
    switch (start.Prepare()) {
    case StartUp::Next::Quit:
        return false;
    case StartUp::Next::Restore:
        *restore = start.RestoreFile();
        return true;
    case StartUp::Next::MainWindow:
        break;
    }
    DUVO window(start.Session(), start.IndexesLater() ? DUVO::HomeReads::AfterIndexing : DUVO::HomeReads::Now);
    start.StartChecks(window);
    window.Run();
    start.StopChecks();
    *restore = window.RestoreFile();
    return !restore->isEmpty();
}

// A backup that holds triggers or views asks before it replaces the collection, as the file would
// at the start; nullopt when the user declines, else whether it asked.
std::optional<bool> AcceptsBackup(const QString& backup) {
    kit::Session source;
    if (!source.OpenReadOnly(backup))
        return false; // the restore says why
    const QString question = StartUp::ReceivedObjectsQuestion(source);
    if (question.isEmpty())
        return false;
    if (!kit::PromptYesNo(question))
        return std::nullopt;
    return true;
}

bool TakeLock(CollectionLock& lock) {
    switch (lock.Take()) {
    case CollectionLock::Taken::Yes:
    case CollectionLock::Taken::Unavailable:
        // Without the lock (a read-only folder or file) DUVO still starts: every write fails and says so.
        return true;
    case CollectionLock::Taken::Busy:
        kit::PromptOK(QCoreApplication::translate("GuiMain", "DUVO is already running with this collection."));
        return false;
    case CollectionLock::Taken::OtherHost:
        if (!kit::PromptYesNoSafe(QCoreApplication::translate("GuiMain",
                                                              "DUVO seems to be running with this collection "
                                                              "on %1 since %2. Open it all the same ?")
                                      .arg(lock.OtherHost(), lock.OtherSince().toString(
                                                                 QStringLiteral("dd/MM/yyyy HH:mm")))))
            return false;
        lock.TakeOver();
        return true;
    }
    return false;
}

} // namespace

void GuiMain() {
    // Logging out or shutting down ends the program as the close box does, with every dialog
    // that is open closed as if cancelled. The request waits until a loop runs, so it is never
    // lost during the start.
    InstallTermHandler([] { kit::EndAll(); });
    GuiMain(DatabasePath());
    InstallTermHandler({});
}

void GuiMain(const QString& path, const std::function<QDateTime()>& clock) {
    // The lock belongs to the file, however it is reached; a lock that outlives its process is
    // taken over, a live one never grows stale with age.
    CollectionLock lock(path);
    if (!TakeLock(lock))
        return;
    FinishInterruptedRestore(path);
    // Window sizes and columns live beside the collection, so that a portable folder stays portable.
    kit::SetPlaceFile(QFileInfo(path).dir().filePath(QStringLiteral("DUVO.ini")));
    const StartUp::Clock now = clock ? clock : [] { return QDateTime::currentDateTime(); };
    QString restore;
    bool trusted = false;
    while (RunOnce(path, now, trusted, &restore)) {
        trusted = false;
        const std::optional<bool> asked = AcceptsBackup(restore);
        if (!asked)
            continue; // the collection stays as it is
        QString keptAs, error;
        const BackupFacts facts = BackupFacts::Of(restore);
        if (!RestoreCollection(path, restore, now(), &keptAs, &error)) {
            kit::PromptOK(QCoreApplication::translate("GuiMain", "The backup could not be restored: ") + error);
            continue;
        }
        trusted = *asked;
        // The restored file is another file: the lock moves to it.
        if (!lock.Renew()) {
            kit::PromptOK(QCoreApplication::translate("GuiMain", "DUVO is already running with this collection."));
            return;
        }
        QString done = QCoreApplication::translate("GuiMain", "The collection is now the backup of %1 (%2).")
                           .arg(facts.Taken(), facts.Boards());
        if (!keptAs.isEmpty())
            done += QCoreApplication::translate("GuiMain", " The previous one is kept as %1.")
                        .arg(QDir::toNativeSeparators(keptAs));
        kit::PromptOK(done);
    }
}

void WaitForStartChecks() {
    if (StartUp* start = StartUp::Current())
        start->WaitForChecks();
}
