#pragma once

#include "db/Tables.h"
#include "lists/LabelsDlg.h"

// "PCB Type": the PCB types.
class PcbTypeDlg : public LabelsDlg {
public:
    PcbTypeDlg()
        : LabelsDlg({PCB_TYPE, QStringLiteral("PCB Type"), QStringLiteral("TAB_pcbType"),
                     QStringLiteral("PCB types")}) {}
};
