#pragma once

#include "forms/FormSetup.h"
#include "kit/sql/SqlId.h"
#include "kit/ui/SqlTableModel.h"
#include "kit/ui/TableView.h"

#include <QDialog>
#include <QPushButton>
#include <memory>

namespace kit {
class Session;
}

// A table of bare labels (PCB types, PCB faults): key ID, one column "Label" edited in place,
// ordered by LABEL; the list's own menu inserts, edits and deletes rows and writes each change.
// Each table has its own form, with its one list and BTN_Close.
class LabelsDlg : public QDialog {
    Q_OBJECT
public:
    ~LabelsDlg() override;

protected:
    using FormBuilder = std::shared_ptr<void> (*)(QDialog*);
    template <class Form> static std::shared_ptr<void> BuildForm(QDialog* window) {
        return SetUpForm<Form>(window);
    }
    LabelsDlg(kit::Session& session, QWidget* parent, FormBuilder build, const kit::SqlId& table);

private:
    const std::shared_ptr<void> form_; // the table's form, whatever its class

public:
    kit::TableView& TAB_labels;
    QPushButton& BTN_Close;
    kit::SqlTableModel labels; // the rows; the Label column is edited by "labelEdit"

private:
    void SetUpGrid(const kit::SqlId& table);
    void LabelsMenu();
};
