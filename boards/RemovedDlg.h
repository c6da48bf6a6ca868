#pragma once

#include "db/RemovedItems.h"
#include "kit/ui/ArrayCtrl.h"
#include "kit/ui/Button.h"
#include "kit/ui/TopWindow.h"

#include <vector>

// "Recently removed": the boards and log entries removed in DUVO, newest first, with the date of
// their removal. "Restore" puts the selected one back whole; "Empty" lets all of them go, after
// asking.
class RemovedDlg : public kit::TopWindow {
    Q_OBJECT
public:
    RemovedDlg();
    ~RemovedDlg() override;

    void RestoreSelected();
    void EmptyAll();

    kit::ArrayCtrl TAB_removed;
    kit::Button BTN_Restore;
    kit::Button BTN_Empty;
    kit::Button BTN_Close;

private:
    void Load();
    void UpdateButtons();

    std::vector<RemovedItems::Item> items_;
};
