#pragma once

#include "forms/FormSetup.h"
#include "kit/sql/SqlId.h"
#include "kit/ui/EditString.h"
#include "kit/ui/SqlArray.h"

#include <QDialog>
#include <QPushButton>
#include <memory>

// A table of bare labels (PCB types, PCB faults): key ID, one column "Label" edited in place,
// ordered by LABEL; the grid's own menu inserts, edits and deletes rows and writes each change.
// Each table has its own form, with its one grid and BTN_Close.
class LabelsDlg : public QDialog {
    Q_OBJECT
public:
    ~LabelsDlg() override;

protected:
    using FormBuilder = std::shared_ptr<void> (*)(QDialog*);
    template <class Form> static std::shared_ptr<void> BuildForm(QDialog* window) {
        return SetUpForm<Form>(window);
    }
    LabelsDlg(QWidget* parent, FormBuilder build, const kit::SqlId& table);

private:
    const std::shared_ptr<void> form_; // the table's form, whatever its class

public:
    kit::SqlArray& TAB_labels;
    QPushButton& BTN_Close;
    kit::EditString labelEdit; // the Label column's editor

private:
    void SetUpGrid(const kit::SqlId& table);
};
