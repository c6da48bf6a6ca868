#pragma once

#include "forms/MakersLayout.h"
#include "kit/ui/EditString.h"

// The makers list: names edited in place, a name stored once, a maker in use never removed.
class MakerDlg : public WithMakersLayout<kit::TopWindow> {
    Q_OBJECT
public:
    MakerDlg();
    ~MakerDlg() override;

    void MakersMenu(); // the grid's menu items
    void AcceptMakerName();
    void RemoveMaker();

    kit::EditString makerNameEdit; // the name column's editor, shown in the cell being edited

private:
    void BuildForm();
    void WireClose();
    void WireMenu();
    void SetUpGrid();
    void WireNameEnter();
};
