#pragma once

#include "forms/PcbFaultsLayout.h"
#include "kit/ui/EditString.h"

// The PCB faults: labels added, renamed and removed in the grid, which writes each change.
class PcbFaultDlg : public WithPcbFaultsLayout<kit::TopWindow> {
    Q_OBJECT
public:
    PcbFaultDlg();
    ~PcbFaultDlg() override;

    kit::EditString labelEdit; // the Label column's editor

private:
    void BuildForm();
    void SetUpGrid();
};
