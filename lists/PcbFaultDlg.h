#pragma once

#include "db/Tables.h"
#include "lists/LabelsDlg.h"

// "PCB Fault": the faults a board's editor offers as check boxes.
class PcbFaultDlg : public LabelsDlg {
public:
    PcbFaultDlg()
        : LabelsDlg({PCB_FAULT, QStringLiteral("PCB Fault"), QStringLiteral("TAB_pcbFault"),
                     QStringLiteral("PCB faults")}) {}
};
