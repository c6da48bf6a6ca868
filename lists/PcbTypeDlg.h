#pragma once

#include "forms/PcbTypesLayout.h"
#include "kit/ui/EditString.h"

// The PCB types: labels added, renamed and removed in the grid, which writes each change.
class PcbTypeDlg : public WithPcbTypesLayout<kit::TopWindow> {
    Q_OBJECT
public:
    PcbTypeDlg();
    ~PcbTypeDlg() override;

    kit::EditString labelEdit; // the Label column's editor

private:
    void BuildForm();
    void SetUpGrid();
};
