#include "app/GuiMain.h"

#include "app/DUVO.h"
#include "app/Schema.h"
#include "app/TermSignal.h"
#include "kit/sql/Session.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>
#include <memory>

QString DatabasePath() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("DUVO.db"));
}

void GuiMain() {
    kit::Session session;
    if (!session.Open(DatabasePath())) {
        std::fputs("Can't create or open database file\n", stdout);
        std::fflush(stdout);
        return;
    }
    kit::Session::SetDefault(&session);
    UpgradeSchema(session);
    session.ClearError();
    {
        auto window = std::make_unique<DUVO>();
        // Logging out or shutting down ends the program as the close box does.
        InstallTermHandler([w = window.get()] { w->Break(kit::IDCANCEL); });
        window->Run();
        InstallTermHandler({});
    }
    kit::Session::SetDefault(nullptr);
    session.Close();
}
