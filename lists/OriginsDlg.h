#pragma once

#include "forms/OriginsLayout.h"
#include "kit/ui/TopWindow.h"
#include "lists/RecordList.h"

class OriginDlg;

// "Origins list": the origins in a read-only grid, created, edited and removed through the context
// menu and the origin editor.
class OriginsDlg : public WithOriginsLayout<kit::TopWindow> {
    Q_OBJECT
public:
    OriginsDlg();
    ~OriginsDlg() override;

    void OriginsMenu(); // the grid's menu items
    void CreateOrigin();
    void EditOrigin();
    void RemoveOrigin();

private:
    void SetUpGrid();
    static void TabMovesFocus(OriginDlg& dlg);

    RecordList records_;
};
