#include "app/GuiMain.h"

#include "app/BackupFacts.h"
#include "app/DUVO.h"
#include "app/StartUp.h"
#include "app/TermSignal.h"
#include "db/Restore.h"
#include "kit/ui/Prompts.h"
#include "kit/ui/WindowPlace.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <cstdio>

QString DatabasePath() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("DUVO.db"));
}

namespace {

// One life of the main window on the file; the backup to reopen on when the user asked for one.
// False when the program is to end.
bool RunOnce(const QString& path, const StartUp::Clock& clock, QString* restore) {
    StartUp start(path, clock);
    if (!start.Open()) {
        std::fputs("Can't create or open database file\n", stdout);
        std::fflush(stdout);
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
    DUVO window;
    start.StartChecks(window);
    window.Run();
    start.StopChecks();
    *restore = window.RestoreFile();
    return !restore->isEmpty();
}

} // namespace

void GuiMain() {
    // Logging out or shutting down ends the program as the close box does, with every dialog
    // that is open closed as if cancelled. The request waits until a loop runs, so it is never
    // lost during the start.
    InstallTermHandler([] { kit::ModalLoop::EndAll(); });
    GuiMain(DatabasePath());
    InstallTermHandler({});
}

void GuiMain(const QString& path, const std::function<QDateTime()>& clock) {
    // A lock that outlives its process is taken over; a live one never grows stale with age.
    QLockFile lock(path + QStringLiteral(".lock"));
    lock.setStaleLockTime(0);
    if (!lock.tryLock(0) && lock.error() == QLockFile::LockFailedError) {
        kit::PromptOK(QStringLiteral("DUVO is already running with this collection."));
        return;
    }
    // Without the lock (a read-only folder) DUVO still starts: every write fails and says so.
    FinishInterruptedRestore(path);
    // Window sizes and columns live beside the collection, so that a portable folder stays portable.
    kit::SetPlaceFile(QFileInfo(path).dir().filePath(QStringLiteral("DUVO.ini")));
    const StartUp::Clock now = clock ? clock : [] { return QDateTime::currentDateTime(); };
    QString restore;
    while (RunOnce(path, now, &restore)) {
        QString keptAs, error;
        const BackupFacts facts = BackupFacts::Of(restore);
        if (!RestoreCollection(path, restore, now(), &keptAs, &error)) {
            kit::PromptOK(QStringLiteral("The backup could not be restored: ") + error);
            continue;
        }
        QString done = QStringLiteral("The collection is now the backup of %1 (%2).").arg(facts.Taken(), facts.Boards());
        if (!keptAs.isEmpty())
            done += QStringLiteral(" The previous one is kept as %1.").arg(QDir::toNativeSeparators(keptAs));
        kit::PromptOK(done);
    }
}

void WaitForStartChecks() {
    if (StartUp* start = StartUp::Current())
        start->WaitForChecks();
}
