#pragma once

#include "lists/LabelsDlg.h"

// "PCB Fault": the faults a board's editor offers as check boxes.
class PcbFaultDlg : public LabelsDlg {
public:
    explicit PcbFaultDlg(kit::Session& session, QWidget* parent = nullptr);
};
