#pragma once

#include "kit/ui/SqlTableModel.h"
#include "kit/ui/TableView.h"

#include <QDialog>
#include <QPushButton>
#include <memory>

namespace Ui {
class MakersLayout;
}

// The makers: a name stored once, written only when no maker has it yet (the same name in
// another case is another name).
class MakersModel : public kit::SqlTableModel {
    Q_OBJECT
public:
    explicit MakersModel(kit::Session& session, QObject* parent = nullptr);

protected:
    bool CheckRow(int row) override;
};

// The makers list: names edited in place, a name stored once, a maker in use never removed.
class MakerDlg : public QDialog {
    Q_OBJECT
public:
    explicit MakerDlg(kit::Session& session, QWidget* parent = nullptr);
    ~MakerDlg() override;

    void MakersMenu(); // the list's menu items
    void RemoveMaker();

private:
    const std::unique_ptr<Ui::MakersLayout> form_;

public:
    kit::TableView& TAB_maker;
    QPushButton& BTN_Close;
    MakersModel makers; // the name column is edited by "makerNameEdit"

private:
    void SetUpGrid();
};
