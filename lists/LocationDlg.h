#pragma once

#include "forms/LocationLayout.h"
#include "kit/sql/SqlCtrls.h"
#include "kit/ui/TopWindow.h"

// The editor of one location; its opener loads, runs and writes it through `binding`.
class LocationDlg : public WithLocationLayout<kit::TopWindow> {
    Q_OBJECT
public:
    LocationDlg();
    ~LocationDlg() override;

    kit::SqlCtrls binding; // LABEL
};
