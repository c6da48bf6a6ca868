#pragma once

#include "forms/LabelsLayout.h"
#include "kit/sql/SqlId.h"
#include "kit/ui/EditString.h"

// A table of bare labels (PCB types, PCB faults): key ID, one column "Label" edited in place,
// ordered by LABEL; the grid's own menu inserts, edits and deletes rows and writes each change.
class LabelsDlg : public WithLabelsLayout<kit::TopWindow> {
    Q_OBJECT
public:
    struct Kind {
        kit::SqlId table;
        QString title;       // "PCB Type"
        QString gridName;    // "TAB_pcbType"
        QString gridCaption; // "PCB types"
    };

    explicit LabelsDlg(const Kind& kind);
    ~LabelsDlg() override;

    kit::EditString labelEdit; // the Label column's editor

private:
    void BuildForm(const Kind& kind);
    void SetUpGrid(const kit::SqlId& table);
};
