#pragma once

#include "forms/OriginLayout.h"
#include "kit/sql/SqlCtrls.h"
#include "kit/ui/TopWindow.h"

// The editor of one origin; its opener loads, runs and writes it through `binding`.
class OriginDlg : public WithOriginLayout<kit::TopWindow> {
    Q_OBJECT
public:
    OriginDlg();
    ~OriginDlg() override;

    kit::SqlCtrls binding; // NAME, ORIGIN, COMMENTARY
};
