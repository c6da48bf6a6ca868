#pragma once

#include "lists/LabelsDlg.h"

// "PCB Type": the PCB types.
class PcbTypeDlg : public LabelsDlg {
public:
    explicit PcbTypeDlg(QWidget* parent = nullptr);
};
