#pragma once

#include "db/RemovedItems.h"
#include "kit/ui/TableView.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QPushButton>
#include <memory>
#include <vector>

namespace kit {
class Session;
}
namespace Ui {
class RemovedLayout;
}

// The removals as rows: when, what kind ("Board", "Log entry") and what.
class RemovedModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void SetItems(std::vector<RemovedItems::Item> items);
    const std::vector<RemovedItems::Item>& Items() const { return items_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::vector<RemovedItems::Item> items_;
};

// "Recently removed": the boards and log entries removed in DUVO, newest first, with the date of
// their removal. "Restore" puts the selected one back whole; "Empty" lets all of them go, after
// asking.
class RemovedDlg : public QDialog {
    Q_OBJECT
public:
    explicit RemovedDlg(kit::Session& session, QWidget* parent = nullptr);
    ~RemovedDlg() override;

    void RestoreSelected();
    void EmptyAll();

private:
    const std::unique_ptr<Ui::RemovedLayout> form_;

public:
    kit::TableView& TAB_removed;
    QPushButton& BTN_Restore;
    QPushButton& BTN_Empty;
    QPushButton& BTN_Close;
    RemovedModel removed;

private:
    void Load();
    void UpdateButtons();

    kit::Session& session_;
};
