#pragma once

#include "forms/DUVOLayout.h"
#include "kit/ui/Bar.h"
#include "kit/ui/TopWindow.h"

#include <QMenuBar>

// The main window: a menu bar from which every list is opened.
class DUVO : public WithDUVOLayout<kit::TopWindow> {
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
    void OpenPcbFaults();
    void OpenPcbStates();
    void OpenPcbTypes();
    void ConfirmExit();
    void BackUpNow();
    void RestoreFromBackup();
    // Ends every window so that the program reopens on a copy of `backup`.
    void RequestRestore(const QString& backup);
    QString RestoreFile() const { return restoreFile_; }

    QMenuBar& Menu() { return menu; }

protected:
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString CollectionPath() const;

    QMenuBar menu;
    QString restoreFile_;
};
