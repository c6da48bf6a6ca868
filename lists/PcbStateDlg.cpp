#include "lists/PcbStateDlg.h"

#include "kit/sql/Session.h"
#include "kit/sql/Sql.h"
#include "kit/ui/ColorPusher.h"
#include "kit/ui/Colors.h"
#include "kit/ui/Prompts.h"
#include "lists/CellDisplay.h"

namespace {
int ColorOf(const kit::Value& v) {
    return v.IsNull() ? -1 : v.ToInt(-1);
}

// A colour as a screen reader should say it: "#008000", not the number it is stored as.
QString ColorName(const kit::Value& v) {
    const int color = ColorOf(v);
    return kit::IsColor(color) ? kit::ToQColor(color).name() : QStringLiteral("No colour");
}
} // namespace

PcbStateDlg::PcbStateDlg() {
    InitLayout();
    Breaker(BTN_Close, kit::IDCANCEL);
    SetUpGrid();
    TAB_pcbStateArray.ColumnWidths(QStringLiteral("189 80 82"));
    TAB_pcbStateArray.WhenLeftDouble = [this] { StartLabelEdit(); };
    TAB_pcbStateArray.WhenAcceptEdit = [this] { return LabelEdited(); };
    TAB_pcbStateArray.WhenCancelEdit = [this] { LabelEditCancelled(); };
    // Only what can be stored: no "Append", and "Edit" does what the double click does.
    TAB_pcbStateArray.WhenBar = [this](kit::Bar& bar) { StatesMenu(bar); };
    LoadStates();
}

PcbStateDlg::~PcbStateDlg() = default;

void PcbStateDlg::SetUpGrid() {
    kit::ArrayCtrl& grid = TAB_pcbStateArray;
    labelEdit.setObjectName(QStringLiteral("labelEdit"));
    labelEdit.setAccessibleName(QStringLiteral("Label"));
    grid.AddKey();
    grid.AddColumn(QStringLiteral("Label")).Edit(labelEdit);
    grid.AddIndex();
    grid.AddColumn(QStringLiteral("Background"))
        .Margin(0)
        .Ctrls([this](int row) { return CreateColorCell(row, 1); })
        .Spoken([this](int row) { return ColorName(TAB_pcbStateArray.Get(row, PAPER_COLOR)); });
    grid.AddColumn(QStringLiteral("Text"))
        .Margin(0)
        .Ctrls([this](int row) { return CreateColorCell(row, 2); })
        .Spoken([this](int row) { return ColorName(TAB_pcbStateArray.Get(row, INK_COLOR)); });
}

void PcbStateDlg::LoadStates() {
    kit::Sql sql;
    sql.Execute(QStringLiteral("select ID,LABEL,INK,PAPER from PCB_STATE"));
    while (sql.Fetch()) {
        const QString label = sql[1].ToText();
        const int ink = sql[2].ToInt(0); // a NULL colour reads as black
        const int paper = sql[3].ToInt(0);
        TAB_pcbStateArray.Add({sql[0], kit::AttrText{label, ink, paper}, label, paper, ink});
    }
}

QWidget* PcbStateDlg::CreateColorCell(int row, int column) {
    auto* chooser = new kit::ColorPusher;
    chooser->setAccessibleName(column == 1 ? QStringLiteral("Background") : QStringLiteral("Text"));
    chooser->WhenAction = [this, row] { SaveStateRow(row); };
    rowCtrls_[row][column - 1] = chooser;
    TAB_pcbStateArray.SetDisplay(row, column, CellDisplay::Instance());
    return chooser;
}

void PcbStateDlg::StatesMenu(kit::Bar& bar) {
    bar.Add(TAB_pcbStateArray.IsCursor(), QStringLiteral("Edit row"), [this] { StartLabelEdit(); });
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
                          kit::AttrText{grid.Get(row, LABEL_TEXT).ToText(), ColorOf(grid.Get(row, INK_COLOR)),
                                        ColorOf(grid.Get(row, PAPER_COLOR))});
}

void PcbStateDlg::SaveStateRow(int row) {
    const kit::ArrayCtrl& grid = TAB_pcbStateArray;
    const QString label = grid.Get(row, LABEL_TEXT).ToText();
    const int paper = ColorOf(grid.Get(row, PAPER_COLOR));
    const int ink = ColorOf(grid.Get(row, INK_COLOR));
    const int64_t key = grid.Get(row, KEY).ToInt64();
    ShowLabelInColors(row);
    kit::Sql sql;
    if (!sql.Execute(QStringLiteral("update PCB_STATE set LABEL = ?, INK = ?, "
                                    "PAPER = ? where ID = ?"),
                     {label, ink, paper, key}))
        kit::PromptFailure(QStringLiteral("The state could not be saved."), *kit::Session::Default());
}
