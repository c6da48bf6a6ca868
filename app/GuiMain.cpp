#include "app/GuiMain.h"

#include "app/DUVO.h"
#include "app/TermSignal.h"
#include "db/DefaultValues.h"
#include "db/Schema.h"
#include "kit/sql/Session.h"
#include "kit/ui/WindowPlace.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

QString DatabasePath() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("DUVO.db"));
}

void GuiMain() {
    // Logging out or shutting down ends the program as the close box does, with every dialog
    // that is open closed as if cancelled. The request waits until a loop runs, so it is never
    // lost during the start.
    InstallTermHandler([] { kit::ModalLoop::EndAll(); });
    kit::Session session;
    if (!session.Open(DatabasePath())) {
        std::fputs("Can't create or open database file\n", stdout);
        std::fflush(stdout);
        InstallTermHandler({});
        return;
    }
    kit::Session::SetDefault(&session);
    UpgradeSchema(session);
    InsertDefaultValues();
    session.ClearError();
    // Window sizes and columns live beside the collection, so that a portable folder stays portable.
    kit::SetPlaceFile(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("DUVO.ini")));
    {
        DUVO window;
        window.Run();
    }
    InstallTermHandler({});
    kit::Session::SetDefault(nullptr);
    session.Close();
}
