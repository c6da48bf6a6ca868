#pragma once

#include "kit/ui/SqlTableModel.h"
#include "kit/ui/TableView.h"

#include <QDialog>
#include <QPushButton>
#include <memory>

namespace Ui {
class PcbStatesLayout;
}

// The states: the label shown in the state's own colours, the background (PAPER) and text (INK)
// colours as stored. A colour chosen is written at once, a label once its edit is confirmed; an
// untouched colour stays as stored, even one the chooser can't show.
class PcbStatesModel : public kit::SqlTableModel {
    Q_OBJECT
public:
    enum { LABEL_COLUMN, PAPER_COLUMN, INK_COLUMN };

    explicit PcbStatesModel(kit::Session& session, QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QString Text(int row, int column) const override;

protected:
    void WriteFailed(WriteKind kind) override;
};

// "PCB State": every state with its label in its own colours and its two colours as buttons that
// choose them, each change written to its row at once. The states come from the default values:
// none is added or removed.
class PcbStateDlg : public QDialog {
    Q_OBJECT
public:
    explicit PcbStateDlg(kit::Session& session, QWidget* parent = nullptr);
    ~PcbStateDlg() override;

    void StartLabelEdit(); // the current row's label, edited in place by "labelEdit"
    void StatesMenu();     // the list's menu items

private:
    const std::unique_ptr<Ui::PcbStatesLayout> form_;

public:
    kit::TableView& TAB_pcbStateArray;
    QPushButton& BTN_Close;
    PcbStatesModel states;

private:
    void SetUpGrid();
    void OpenColorCells();
    void KeepTabInRow(int row);
};
