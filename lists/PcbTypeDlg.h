#pragma once

#include "lists/LabelsDlg.h"

// "PCB Type": the PCB types.
class PcbTypeDlg : public LabelsDlg {
public:
    explicit PcbTypeDlg(kit::Session& session, QWidget* parent = nullptr);
};
