#pragma once

#include "kit/ui/EditString.h"
#include "kit/ui/SqlArray.h"

#include <QDialog>
#include <QPushButton>
#include <memory>

namespace Ui {
class MakersLayout;
}

// The makers list: names edited in place, a name stored once, a maker in use never removed.
class MakerDlg : public QDialog {
    Q_OBJECT
public:
    explicit MakerDlg(QWidget* parent = nullptr);
    ~MakerDlg() override;

    void MakersMenu(); // the grid's menu items
    void AcceptMakerName();
    void RemoveMaker();

private:
    const std::unique_ptr<Ui::MakersLayout> form_;

public:
    kit::SqlArray& TAB_maker;
    QPushButton& BTN_Close;
    kit::EditString makerNameEdit; // the name column's editor, shown in the cell being edited

private:
    void SetUpGrid();
};
