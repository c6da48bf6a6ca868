#pragma once

#include "kit/sql/Value.h"
#include "kit/ui/ArrayCtrl.h"
#include "kit/ui/EditString.h"

#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace Ui {
class PcbStatesLayout;
}

// "PCB State": every state with its label in its own colours and its two colours, each change
// written to its row at once. The states come from the default values: none is added or removed.
class PcbStateDlg : public QDialog {
    Q_OBJECT
public:
    explicit PcbStateDlg(QWidget* parent = nullptr);
    ~PcbStateDlg() override;

    // The colour chooser of a cell of "Background" (column 1) or "Text" (column 2).
    QWidget* CreateColorCell(int row, int column);
    void StartLabelEdit();
    bool LabelEdited();
    void SaveStateRow(int row);
    void StatesMenu(); // the grid's menu items

    // The values of a grid row.
    enum { KEY, COLORED_LABEL, LABEL_TEXT, PAPER_COLOR, INK_COLOR };

private:
    const std::unique_ptr<Ui::PcbStatesLayout> form_;

public:
    kit::ArrayCtrl& TAB_pcbStateArray;
    QPushButton& BTN_Close;

private:
    void SetUpGrid();
    void LoadStates();
    void LabelEditCancelled();
    void ShowLabelInColors(int row);
    void KeepTabInRow(int row);

    // Label, background and text colour of a row: as the grid got them, and as they were stored
    // then, so that a save writes only what changed and sees another writer's change.
    struct Known {
        std::vector<kit::Value> shown;
        std::vector<kit::Value> stored;
    };
    std::vector<kit::Value> RowValues(int row) const;

    kit::EditString labelEdit;
    std::map<int64_t, Known> known_;
    int labelRow_ = -1;                                        // the row whose label is being edited
    std::map<int, std::array<QPointer<QWidget>, 2>> rowCtrls_; // a row's Background and Text cells
};
