#pragma once

#include "kit/ui/TableView.h"
#include "lists/RecordList.h"

#include <QDialog>
#include <QPushButton>
#include <memory>

class OriginDlg;
namespace Ui {
class OriginsLayout;
}

// "Origins list": the origins in a read-only list, created, edited and removed through the context
// menu and the origin editor.
class OriginsDlg : public QDialog {
    Q_OBJECT
public:
    explicit OriginsDlg(kit::Session& session, QWidget* parent = nullptr);
    ~OriginsDlg() override;

    void OriginsMenu(); // the list's menu items
    void CreateOrigin();
    void EditOrigin();
    void RemoveOrigin();

private:
    const std::unique_ptr<Ui::OriginsLayout> form_;

public:
    kit::TableView& TAB_origins;
    QPushButton& BTN_Close;

private:
    void SetUpGrid();
    static void TabMovesFocus(OriginDlg& dlg);

    RecordList records_;
};
