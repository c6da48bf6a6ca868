#pragma once

#include "lists/RecordList.h"

#include <QDialog>
#include <QPushButton>
#include <memory>

class OriginDlg;
namespace Ui {
class OriginsLayout;
}

// "Origins list": the origins in a read-only grid, created, edited and removed through the context
// menu and the origin editor.
class OriginsDlg : public QDialog {
    Q_OBJECT
public:
    explicit OriginsDlg(QWidget* parent = nullptr);
    ~OriginsDlg() override;

    void OriginsMenu(); // the grid's menu items
    void CreateOrigin();
    void EditOrigin();
    void RemoveOrigin();

private:
    const std::unique_ptr<Ui::OriginsLayout> form_;

public:
    kit::SqlArray& TAB_origins;
    QPushButton& BTN_Close;

private:
    void SetUpGrid();
    static void TabMovesFocus(OriginDlg& dlg);

    RecordList records_;
};
