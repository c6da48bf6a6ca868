#pragma once

#include <QMainWindow>
#include <QMenuBar>
#include <memory>

class HomeView;
class QMenu;

namespace kit {
class Session;
}
namespace Ui {
class DUVOLayout;
}

// The main window: a menu bar from which every list is opened, above the collection's home. It
// holds the open collection and hands it to the windows it opens; it runs until it is closed
// (File, Exit, the close box, or a restore that reopens the program on a backup).
class DUVO : public QMainWindow {
    Q_OBJECT
public:
    enum class HomeReads { Now, AfterIndexing };
    explicit DUVO(kit::Session& session, HomeReads home = HomeReads::Now);
    ~DUVO() override;

    // Shows the window where it was last and runs the program until the window closes.
    int Run();

    void OpenMakers();
    void OpenGames();
    void OpenLocations();
    void OpenOrigins();
    void OpenPcbList();
    void OpenStatistics();
    void OpenRemoved();
    void OpenPcbFaults();
    void OpenPcbStates();
    void OpenPcbTypes();
    void ExportCsv();
    void ImportCsv();
    void ConfirmExit();
    void BackUpNow();
    void RestoreFromBackup();
    // Ends every window so that the program reopens on a copy of `backup`.
    void RequestRestore(const QString& backup);
    QString RestoreFile() const { return restoreFile_; }
    // F10: the first menu opens, as on every desktop.
    void OpenFirstMenu();

    QMenuBar& Menu() const;
    HomeView& Home() const { return *home_; }
    kit::Session& Session() const { return session_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildMenus();
    // An item of `menu` that runs `handler`, after which the home shows what changed.
    void AddItem(QMenu& menu, const QString& text, void (DUVO::*handler)(), bool showChanges = true);
    QString CollectionPath() const;

    std::unique_ptr<Ui::DUVOLayout> form_;
    kit::Session& session_;
    QString restoreFile_;
    HomeView* home_;
};
