#include "lists/PcbStateDlg.h"

#include "db/StateColors.h"
#include "db/Tables.h"
#include "forms/FormSetup.h"
#include "kit/sql/Session.h"
#include "kit/sql/Sql.h"
#include "kit/sql/StoredRow.h"
#include "kit/ui/ArrayCtrl.h"
#include "kit/ui/ColorPusher.h"
#include "kit/ui/Colors.h"
#include "kit/ui/Prompts.h"
#include "kit/ui/TextKeys.h"
#include "lists/CellDisplay.h"
#include "ui_PcbStatesLayout.h"

namespace {
// A colour as a screen reader should say it: "#008000", not the number it is stored as.
QString ColorName(const kit::Value& v) {
    const int color = StateColor(v);
    return kit::IsColor(color) ? kit::ToQColor(color).name() : PcbStateDlg::tr("No colour");
}
} // namespace

PcbStateDlg::PcbStateDlg(QWidget* parent)
    : QDialog(parent), form_(SetUpForm<Ui::PcbStatesLayout>(this)),
      TAB_pcbStateArray(*form_->TAB_pcbStateArray), BTN_Close(*form_->BTN_Close) {
    connect(&BTN_Close, &QPushButton::clicked, this, &QDialog::reject);
    kit::KeepDialogKeys(*this);
    SetUpGrid();
    TAB_pcbStateArray.ColumnWidths(QStringLiteral("189 80 82"));
    TAB_pcbStateArray.WhenAcceptEdit = [this] { return LabelEdited(); };
    connect(&TAB_pcbStateArray, &kit::ArrayCtrl::editCancelled, this, &PcbStateDlg::LabelEditCancelled);
    // Only what can be stored: no "Append"; "Edit row" is also the double click and Enter.
    StatesMenu();
    LoadStates();
}

PcbStateDlg::~PcbStateDlg() = default;

void PcbStateDlg::SetUpGrid() {
    kit::ArrayCtrl& grid = TAB_pcbStateArray;
    labelEdit.setObjectName(QStringLiteral("labelEdit"));
    labelEdit.setAccessibleName(tr("Label"));
    grid.AddKey();
    grid.AddColumn(tr("Label")).Edit(labelEdit);
    grid.AddIndex();
    grid.AddColumn(tr("Background"))
        .Margin(0)
        .Ctrls([this](int row) { return CreateColorCell(row, 1); })
        .Spoken([this](int row) { return ColorName(TAB_pcbStateArray.Get(row, PAPER_COLOR)); });
    grid.AddColumn(tr("Text"))
        .Margin(0)
        .Ctrls([this](int row) { return CreateColorCell(row, 2); })
        .Spoken([this](int row) { return ColorName(TAB_pcbStateArray.Get(row, INK_COLOR)); });
}

void PcbStateDlg::LoadStates() {
    kit::Sql sql;
    sql.Execute(QStringLiteral("select ID,LABEL,INK,PAPER from PCB_STATE"));
    std::vector<std::vector<kit::Value>> rows, stored;
    while (sql.Fetch()) {
        const QString label = sql[1].ToText();
        // The colours as stored: a NULL stays NULL in the row, and is written back so, until the
        // user chooses a colour for it.
        const kit::AttrText shown{label, StateColor(sql[2]), StateColor(sql[3])};
        rows.push_back({sql[0], shown, label, sql[3], sql[2]});
        stored.push_back({sql[1], sql[3], sql[2]}); // LABEL, PAPER, INK as read
    }
    if (sql.WasError()) {
        kit::PromptReadFailure(kit::Session::Current());
        return;
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        const int64_t key = rows[i][0].ToInt64();
        TAB_pcbStateArray.Add(std::move(rows[i]));
        known_[key] = {RowValues(TAB_pcbStateArray.GetCount() - 1), std::move(stored[i])};
    }
}

QWidget* PcbStateDlg::CreateColorCell(int row, int column) {
    auto* chooser = new kit::ColorPusher;
    chooser->setAccessibleName(column == 1 ? tr("Background") : tr("Text"));
    // The grid has the new colour in the row before this runs.
    connect(chooser, &kit::ColorPusher::colorChosen, this, [this, row] { SaveStateRow(row); });
    rowCtrls_[row][column - 1] = chooser;
    TAB_pcbStateArray.SetDisplay(row, column, CellDisplay::Instance());
    return chooser;
}

void PcbStateDlg::StatesMenu() {
    TAB_pcbStateArray.AddAction(kit::RowAction::Edit, tr("Edit row"), [this] { StartLabelEdit(); });
}

void PcbStateDlg::StartLabelEdit() {
    const int r = TAB_pcbStateArray.GetCursor();
    if (r < 0)
        return;
    TAB_pcbStateArray.Set(r, COLORED_LABEL, TAB_pcbStateArray.Get(r, LABEL_TEXT).ToText());
    labelRow_ = r;
    if (TAB_pcbStateArray.StartEdit(r))
        KeepTabInRow(r);
}

void PcbStateDlg::KeepTabInRow(int row) {
    // The colour cells come in the focus chain in the order they were made, row 1 first: Tab
    // from the label goes on to this row's colours, then out of the grid.
    const auto it = rowCtrls_.find(row);
    if (it == rowCtrls_.end() || !it->second[0] || !it->second[1])
        return;
    QWidget::setTabOrder(&labelEdit, it->second[0]);
    QWidget::setTabOrder(it->second[0], it->second[1]);
    QWidget::setTabOrder(it->second[1], &BTN_Close);
}

bool PcbStateDlg::LabelEdited() {
    // Leaving the row accepts the edit too: the edited row is then no longer the current one.
    const int r = TAB_pcbStateArray.IsEdit() ? TAB_pcbStateArray.GetEditRow() : TAB_pcbStateArray.GetCursor();
    labelRow_ = -1;
    if (r < 0)
        return true;
    TAB_pcbStateArray.Set(r, LABEL_TEXT, TAB_pcbStateArray.Get(r, COLORED_LABEL).ToText());
    SaveStateRow(r);
    return true;
}

void PcbStateDlg::LabelEditCancelled() {
    if (labelRow_ >= 0)
        ShowLabelInColors(labelRow_);
    labelRow_ = -1;
}

void PcbStateDlg::ShowLabelInColors(int row) {
    const kit::ArrayCtrl& grid = TAB_pcbStateArray;
    TAB_pcbStateArray.Set(row, COLORED_LABEL,
                          kit::AttrText{grid.Get(row, LABEL_TEXT).ToText(),
                                        StateColor(grid.Get(row, INK_COLOR)),
                                        StateColor(grid.Get(row, PAPER_COLOR))});
}

std::vector<kit::Value> PcbStateDlg::RowValues(int row) const {
    const kit::ArrayCtrl& grid = TAB_pcbStateArray;
    return {grid.Get(row, LABEL_TEXT).ToText(), StateColor(grid.Get(row, PAPER_COLOR)),
            StateColor(grid.Get(row, INK_COLOR))};
}

void PcbStateDlg::SaveStateRow(int row) {
    const kit::ArrayCtrl& grid = TAB_pcbStateArray;
    const int64_t key = grid.Get(row, KEY).ToInt64();
    ShowLabelInColors(row);
    Known& known = known_[key];
    known.shown.resize(3);
    known.stored.resize(3);
    const std::vector<kit::Value> now = RowValues(row);
    const kit::SqlId* const names[] = {&LABEL, &PAPER, &INK};
    std::vector<kit::SqlId> columns;
    std::vector<kit::Value> values, expected;
    std::vector<size_t> changed;
    for (size_t i = 0; i < now.size(); ++i) {
        if (i < known.shown.size() && now[i] == known.shown[i])
            continue; // an untouched colour stays as stored, even one the chooser can't show
        changed.push_back(i);
        columns.push_back(*names[i]);
        values.push_back(now[i]);
        expected.push_back(i < known.stored.size() ? known.stored[i] : kit::Value());
    }
    if (changed.empty())
        return;
    kit::Session& db = kit::Session::Current();
    std::vector<kit::Value> seen;
    const auto write = [&] {
        db.ClearError();
        kit::WriteSeen stored;
        const kit::WriteOutcome outcome = kit::Write(
            db, kit::RowWrite::Update(PCB_STATE, ID, key, columns, values).ExpectValues(expected), &stored);
        seen = stored.values;
        return outcome;
    };
    if (!kit::PromptWrite(
            write, [&] { expected = seen; },
            [&db] { kit::PromptFailure(tr("The state could not be saved."), db); }))
        return;
    for (size_t k = 0; k < changed.size(); ++k) {
        known.shown[changed[k]] = now[changed[k]];
        known.stored[changed[k]] = values[k];
    }
}
