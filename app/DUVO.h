#pragma once

#include "forms/DUVOLayout.h"
#include "kit/ui/Bar.h"
#include "kit/ui/MainWindow.h"

#include <QMenuBar>

class HomeView;

// The main window: a menu bar from which every list is opened, above the collection's home.
class DUVO : public WithDUVOLayout<kit::MainWindow> {
    Q_OBJECT
public:
    DUVO();
    ~DUVO() override;

    void MainMenu(kit::Bar& bar);
    void FileMenu(kit::Bar& bar);
    void PcbMenu(kit::Bar& bar);
    void OptionsMenu(kit::Bar& bar);
    void DefaultValuesMenu(kit::Bar& bar);

    void OpenMakers();
    void OpenGames();
    void OpenLocations();
    void OpenOrigins();
    void OpenPcbList();
    void OpenStatistics();
    void OpenPcbFaults();
    void OpenPcbStates();
    void OpenPcbTypes();
    void ConfirmExit();
    void BackUpNow();
    void RestoreFromBackup();
    // Ends every window so that the program reopens on a copy of `backup`.
    void RequestRestore(const QString& backup);
    QString RestoreFile() const { return restoreFile_; }
    // F10: the first menu opens, as on every desktop.
    void OpenFirstMenu();

    QMenuBar& Menu() { return *menuBar(); }
    HomeView& Home() const { return *home_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString CollectionPath() const;

    QString restoreFile_;
    HomeView* home_;
};
