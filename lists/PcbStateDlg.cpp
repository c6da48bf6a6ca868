#include "lists/PcbStateDlg.h"

#include "db/StateColors.h"
#include "db/Tables.h"
#include "forms/FormSetup.h"
#include "kit/sql/Session.h"
#include "kit/ui/ColorPusher.h"
#include "kit/ui/Colors.h"
#include "kit/ui/EditString.h"
#include "kit/ui/FieldDelegate.h"
#include "kit/ui/Prompts.h"
#include "kit/ui/TextKeys.h"
#include "lists/CellDisplay.h"
#include "ui_PcbStatesLayout.h"

#include <QAction>
#include <QBrush>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// A colour as a screen reader should say it: "#008000", not the number it is stored as.
QString ColorName(const kit::Value& v) {
    const int color = StateColor(v);
    return kit::IsColor(color) ? kit::ToQColor(color).name() : PcbStateDlg::tr("No colour");
}

// A colour cell: painted in its colour, and a colour button over it that chooses another. The
// button is the view's editor of its cell, so a choice goes to whatever row the cell is in now.
class ColorCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override {
        auto* chooser = new kit::ColorPusher(parent);
        chooser->setAccessibleName(index.model()->headerData(index.column(), Qt::Horizontal).toString());
        connect(chooser, &kit::ColorPusher::colorChosen, this,
                [this, chooser] { emit const_cast<ColorCellDelegate*>(this)->commitData(chooser); });
        return chooser;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        auto* chooser = static_cast<kit::ColorPusher*>(editor);
        const kit::Value v = index.data(Qt::EditRole).value<kit::Value>();
        if (!(chooser->GetData() == v))
            chooser->SetData(v);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        model->setData(index, QVariant::fromValue(static_cast<kit::ColorPusher*>(editor)->GetData()));
    }
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex&) const override {
        editor->setGeometry(option.rect);
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyledItemDelegate::paint(painter, option, index);
        PaintColorCell(*painter, option.rect,
                       kit::Value(StateColor(index.data(Qt::EditRole).value<kit::Value>())));
    }

protected:
    // Keys and focus are the button's own: nothing is committed when it loses the focus.
    bool eventFilter(QObject*, QEvent*) override { return false; }
};

} // namespace

PcbStatesModel::PcbStatesModel(kit::Session& session, QObject* parent) : kit::SqlTableModel(session, parent) {
    SetTable(PCB_STATE);
    SetKey(ID);
    AddColumn(LABEL, tr("Label"), true);
    AddColumn(PAPER, tr("Background"));
    AddColumn(INK, tr("Text"));
}

QVariant PcbStatesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const int row = index.row();
    if (index.column() == LABEL_COLUMN && (role == Qt::ForegroundRole || role == Qt::BackgroundRole)) {
        const int color = StateColor(Get(row, role == Qt::ForegroundRole ? INK_COLUMN : PAPER_COLUMN));
        // No colour: the list's own colour.
        return kit::IsColor(color) ? QVariant(QBrush(kit::ToQColor(color))) : QVariant();
    }
    if (index.column() != LABEL_COLUMN && role == Qt::DisplayRole)
        return QString(); // the colour is painted, and said by the accessible text
    return kit::SqlTableModel::data(index, role);
}

QString PcbStatesModel::Text(int row, int column) const {
    if (column == LABEL_COLUMN)
        return kit::SqlTableModel::Text(row, column);
    return ColorName(Get(row, column));
}

bool PcbStatesModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!kit::SqlTableModel::setData(index, value, role))
        return false;
    if (index.column() != LABEL_COLUMN) {
        // A colour is written at once, and shows in the label's colours.
        submit();
        emit dataChanged(this->index(index.row(), LABEL_COLUMN), this->index(index.row(), LABEL_COLUMN));
    }
    return true;
}

void PcbStatesModel::WriteFailed(WriteKind) {
    kit::PromptFailure(tr("The state could not be saved."), Db());
}

PcbStateDlg::PcbStateDlg(kit::Session& session, QWidget* parent)
    : QDialog(parent), form_(SetUpForm<Ui::PcbStatesLayout>(this)),
      TAB_pcbStateArray(*form_->TAB_pcbStateArray), BTN_Close(*form_->BTN_Close), states(session) {
    connect(&BTN_Close, &QPushButton::clicked, this, &QDialog::reject);
    kit::KeepDialogKeys(*this);
    SetUpGrid();
    TAB_pcbStateArray.SetColumnShares({189, 80, 82});
    // Only what can be stored: no "Append"; "Edit row" is also the double click and Enter.
    StatesMenu();
    states.Query();
    OpenColorCells();
}

PcbStateDlg::~PcbStateDlg() {
    TAB_pcbStateArray.setModel(nullptr); // the rows go before the view
}

void PcbStateDlg::SetUpGrid() {
    kit::TableView& view = TAB_pcbStateArray;
    view.setModel(&states);
    view.setItemDelegateForColumn(PcbStatesModel::LABEL_COLUMN,
                                  new kit::FieldDelegate(
                                      [](QWidget* parent) {
                                          auto* edit = new kit::EditString(parent);
                                          edit->setObjectName(QStringLiteral("labelEdit"));
                                          edit->setAccessibleName(tr("Label"));
                                          return edit;
                                      },
                                      &view));
    auto* colors = new ColorCellDelegate(&view);
    view.setItemDelegateForColumn(PcbStatesModel::PAPER_COLUMN, colors);
    view.setItemDelegateForColumn(PcbStatesModel::INK_COLUMN, colors);
    connect(&view, &kit::TableView::rowEditStarted, this, &PcbStateDlg::KeepTabInRow);
}

void PcbStateDlg::OpenColorCells() {
    for (int r = 0; r < states.rowCount(); ++r) {
        TAB_pcbStateArray.openPersistentEditor(states.index(r, PcbStatesModel::PAPER_COLUMN));
        TAB_pcbStateArray.openPersistentEditor(states.index(r, PcbStatesModel::INK_COLUMN));
    }
}

void PcbStateDlg::StatesMenu() {
    connect(TAB_pcbStateArray.AddRowAction(kit::RowAction::Edit, tr("Edit row")), &QAction::triggered, this,
            &PcbStateDlg::StartLabelEdit);
}

void PcbStateDlg::StartLabelEdit() {
    const int r = TAB_pcbStateArray.CurrentRow();
    if (r >= 0)
        TAB_pcbStateArray.EditRow(r);
}

void PcbStateDlg::KeepTabInRow(int row) {
    // The colour cells come in the focus chain in the order they were made, row 1 first: Tab
    // from the label goes on to this row's colours, then out of the list.
    QWidget* label = TAB_pcbStateArray.EditorAt(PcbStatesModel::LABEL_COLUMN);
    QWidget* paper = TAB_pcbStateArray.indexWidget(states.index(row, PcbStatesModel::PAPER_COLUMN));
    QWidget* ink = TAB_pcbStateArray.indexWidget(states.index(row, PcbStatesModel::INK_COLUMN));
    if (!label || !paper || !ink)
        return;
    QWidget::setTabOrder(label, paper);
    QWidget::setTabOrder(paper, ink);
    QWidget::setTabOrder(ink, &BTN_Close);
}
