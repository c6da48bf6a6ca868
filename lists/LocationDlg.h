#pragma once

#include "kit/sql/SqlCtrls.h"
#include "kit/sql/Value.h"
#include "kit/ui/LineEdit.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <memory>

class RecordList;
namespace Ui {
class LocationLayout;
}

// The editor of one location. Given the list it belongs to, OK stores what it holds there (a new
// location without a key, else the location with that key) and closes only once that is done;
// a write that fails keeps it open with what was typed.
class LocationDlg : public QDialog {
    Q_OBJECT
public:
    explicit LocationDlg(QWidget* parent = nullptr, RecordList* records = nullptr, kit::Value key = {});
    ~LocationDlg() override;

    void accept() override;

private:
    const std::unique_ptr<Ui::LocationLayout> form_;

public:
    QLabel& L_Label;
    kit::LineEdit& LE_Label;
    QPushButton& ok;
    QPushButton& cancel;
    kit::SqlCtrls binding; // LABEL

private:
    RecordList* records_;
    kit::Value key_;
};
