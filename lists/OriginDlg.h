#pragma once

#include "kit/sql/SqlCtrls.h"
#include "kit/sql/Value.h"
#include "kit/ui/DocEdit.h"
#include "kit/ui/LineEdit.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <memory>

class RecordList;
namespace Ui {
class OriginLayout;
}

// The editor of one origin. Given the list it belongs to, OK stores what it holds there (a new
// origin without a key, else the origin with that key) and closes only once that is done; a write
// that fails keeps it open with what was typed.
class OriginDlg : public QDialog {
    Q_OBJECT
public:
    explicit OriginDlg(QWidget* parent = nullptr, RecordList* records = nullptr, kit::Value key = {});
    ~OriginDlg() override;

    void accept() override;

private:
    const std::unique_ptr<Ui::OriginLayout> form_;

public:
    QLabel& L_Name;
    kit::LineEdit& LE_Name;
    QLabel& L_Origin;
    kit::LineEdit& LE_Origin;
    QLabel& L_Comment;
    kit::DocEdit& DE_Comment;
    QPushButton& ok;
    QPushButton& cancel;
    kit::SqlCtrls binding; // NAME, ORIGIN, COMMENTARY

private:
    RecordList* records_;
    kit::Value key_;
};
