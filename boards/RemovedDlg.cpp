/*
 * Fills a three-column table with what was removed and lets the user put one item back or let
 * everything go. Load is the one path from the database to the screen: it reads the list through
 * the session, hands it to the model and sets the buttons. Both actions call it again after their
 * write, successful or not, so the rows come from a fresh read. The current row's number doubles
 * as the index into the model's items.
 */
#include "boards/RemovedDlg.h"

#include "forms/FormSetup.h"
#include "kit/sql/Dates.h"
#include "kit/sql/Session.h"
#include "kit/ui/Prompts.h"
#include "kit/ui/TextKeys.h"
#include "ui_RemovedLayout.h"

#include <QAction>

void RemovedModel::SetItems(std::vector<RemovedItems::Item> items) {
    // The reset drops the view's current row along with the old indexes, so Load has to choose a
    // row again afterwards.
    beginResetModel();
    items_ = std::move(items);
    endResetModel();
}

int RemovedModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(items_.size());
}

int RemovedModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 3;
}

QVariant RemovedModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid) ||
        (role != Qt::DisplayRole && role != Qt::AccessibleTextRole))
        return {};
    const RemovedItems::Item& item = items_[static_cast<size_t>(index.row())];
    switch (index.column()) {
    case 0:
        return item.removed.isValid() ? kit::FormatDateTime(item.removed) : QString();
    case 1:
        // The board is tested before the picture; an item with neither is a log entry.
        return item.board ? tr("Board") : item.picture ? tr("Picture") : tr("Log entry");
    default:
        return item.what;
    }
}

QVariant RemovedModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole))
        return {};
    switch (section) {
    case 0:
        return tr("Removed");
    case 1:
        return tr("Kind");
    case 2:
        return tr("What");
    default:
        return {};
    }
}

RemovedDlg::RemovedDlg(kit::Session& session, QWidget* parent)
    : QDialog(parent), form_(SetUpForm<Ui::RemovedLayout>(this)), TAB_removed(*form_->TAB_removed),
      BTN_Restore(*form_->BTN_Restore), BTN_Empty(*form_->BTN_Empty), BTN_Close(*form_->BTN_Close),
      session_(session) {
    connect(&BTN_Close, &QPushButton::clicked, this, &QDialog::reject);
    connect(&BTN_Restore, &QPushButton::clicked, this, &RemovedDlg::RestoreSelected);
    connect(&BTN_Empty, &QPushButton::clicked, this, &RemovedDlg::EmptyAll);
    kit::KeepDialogKeys(*this);
    TAB_removed.setModel(&removed);
    TAB_removed.SetColumnShares({90, 60, 140});
    // Enter and the double click restore, as the menu's "Restore" does.
    connect(TAB_removed.AddRowAction(kit::RowAction::Edit, tr("Restore")), &QAction::triggered, this,
            &RemovedDlg::RestoreSelected);
    Load();
}

// Members are destroyed before the QDialog base deletes its child widgets, so the view has to let
// go of the model here.
RemovedDlg::~RemovedDlg() {
    TAB_removed.setModel(nullptr); // the rows go before the view
}

void RemovedDlg::Load() {
    std::vector<RemovedItems::Item> items;
    if (!RemovedItems::List(session_, items)) {
        // Rows read before the failure are not shown; the empty list also greys both buttons.
        items.clear();
        kit::PromptReadFailure(session_);
    }
    removed.SetItems(std::move(items));
    if (removed.rowCount() > 0)
        TAB_removed.SetCurrentRow(0);
    UpdateButtons();
}

void RemovedDlg::UpdateButtons() {
    const bool any = removed.rowCount() > 0; // a row is always current while there are any
    BTN_Restore.setEnabled(any);
    BTN_Empty.setEnabled(any);
}

void RemovedDlg::RestoreSelected() {
    const int row = TAB_removed.CurrentRow();
    // Enter and the double click come here without passing the button's enabled state, so having
    // no current row is caught here.
    if (row < 0 || row >= removed.rowCount())
        return;
    int64_t id = 0;
    const kit::WriteOutcome outcome =
        RemovedItems::Restore(session_, removed.Items()[static_cast<size_t>(row)].action, id);
    // Someone else may have restored the item since the list was read; that is told as a plain
    // notice, not as a failure.
    if (outcome == kit::WriteOutcome::Removed)
        kit::PromptOK(tr("This was put back already."));
    else if (outcome != kit::WriteOutcome::Done)
        kit::PromptWrite([outcome] { return outcome; }, {},
                         [this] { kit::PromptFailure(tr("It could not be restored."), session_); });
    Load();
}

void RemovedDlg::EmptyAll() {
    // The count is tested first, so an empty list asks no question.
    if (removed.rowCount() == 0 ||
        !kit::PromptYesNoSafe(tr("Let go of everything removed, with its pictures, for good ?")))
        return;
    // The session goes to the failure prompt below, so an error left by earlier work is cleared
    // first.
    session_.ClearError();
    if (!RemovedItems::Empty(session_))
        kit::PromptFailure(tr("The list could not be emptied."), session_);
    Load();
}
