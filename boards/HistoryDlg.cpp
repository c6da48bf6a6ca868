/*
 * Shows a board's recorded changes as a tree, one top item per action with its description
 * beneath, and undoes the selected one. Load() fills actions_ and the tree together, and each item
 * carries an index into actions_, by which Selected() finds its action again. A change of the
 * current item sets the Undo button. After each attempt to undo, everything is loaded anew, and
 * undid_ remembers whether one succeeded.
 */
#include "boards/HistoryDlg.h"

#include "forms/FormSetup.h"
#include "kit/sql/Session.h"
#include "kit/sql/Sql.h"
#include "kit/ui/Prompts.h"
#include "kit/ui/TextKeys.h"
#include "ui_HistoryLayout.h"

#include <QHeaderView>

HistoryDlg::HistoryDlg(kit::Session& session, int64_t pcbId, QWidget* parent)
    : QDialog(parent), form_(SetUpForm<Ui::HistoryLayout>(this)), TR_history(*form_->TR_history),
      BTN_Undo(*form_->BTN_Undo), BTN_Close(*form_->BTN_Close), session_(session), pcbId_(pcbId) {
    connect(&BTN_Close, &QPushButton::clicked, this, &QDialog::reject);
    connect(&BTN_Undo, &QPushButton::clicked, this, [this] { UndoSelected(); });
    connect(&TR_history, &QTreeWidget::currentItemChanged, this, [this] { UpdateButtons(); });
    kit::KeepDialogKeys(*this);
    kit::Sql sql(session_);
    sql.Execute(QStringLiteral("select GAME_NAME, TAG from PCB left join GAME on GAME.ID = PCB.GAME_ID where PCB.ID = ?"),
                {pcbId_});
    const QString board = sql.Fetch() ? QStringLiteral("%1 %2").arg(sql[0].ToText(), sql[1].ToText()).trimmed()
                                      : QString();
    setWindowTitle(board.isEmpty() ? tr("History") : tr("History of %1").arg(board));
    Load();
}

HistoryDlg::~HistoryDlg() = default;

void HistoryDlg::Load() {
    TR_history.clear();
    if (!BoardHistory::Read(session_, pcbId_, actions_)) {
        // Whatever was read before the failure is dropped, so no partial history is offered for
        // undo.
        actions_.clear();
        kit::PromptReadFailure(session_, tr("board"));
    }
    const QColor faded = palette().color(QPalette::Disabled, QPalette::Text);
    for (size_t i = 0; i < actions_.size(); ++i) {
        const BoardHistory::Action& a = actions_[i];
        auto* top = new QTreeWidgetItem(&TR_history, {BoardHistory::Heading(a)});
        top->setData(0, Qt::UserRole, static_cast<qulonglong>(i));
        QFont bold = top->font(0);
        bold.setBold(true);
        top->setFont(0, bold);
        const QStringList lines = BoardHistory::Describe(session_, a);
        for (const QString& line : lines) {
            auto* child = new QTreeWidgetItem(top, {line});
            // The same index as the parent's, so that Undo works from a description line as well
            // as from the heading.
            child->setData(0, Qt::UserRole, static_cast<qulonglong>(i));
            if (a.undone)
                child->setForeground(0, faded);
        }
        if (a.undone)
            top->setForeground(0, faded);
        // Gives a screen reader the whole action in one text, as "heading: first line; second
        // line".
        top->setData(0, Qt::AccessibleTextRole, BoardHistory::Heading(a) + QStringLiteral(": ") +
                                                    lines.join(QStringLiteral("; ")));
    }
    if (actions_.empty()) {
        // Changes made before this version of DUVO, or by other programs, are not recorded.
        auto* none = new QTreeWidgetItem(&TR_history, {tr("No change to this board is recorded yet.")});
        none->setFlags(Qt::ItemIsEnabled);
        // The list is empty here, so the index is 0 and the range check in Selected() fails (0 <
        // 0): this line selects no action and Undo stays off.
        none->setData(0, Qt::UserRole, static_cast<qulonglong>(actions_.size()));
    }
    TR_history.expandAll();
    if (QTreeWidgetItem* first = TR_history.topLevelItem(0))
        TR_history.setCurrentItem(first);
    TR_history.header()->setStretchLastSection(true);
    // Sets the button for the item that is current now, without counting on a signal from the
    // refill.
    UpdateButtons();
}

// The pointer leads into actions_ and is good only until the next Load(), which fills that list
// again.
const BoardHistory::Action* HistoryDlg::Selected() const {
    const QTreeWidgetItem* item = TR_history.currentItem();
    if (!item)
        return nullptr;
    const size_t i = item->data(0, Qt::UserRole).toULongLong();
    return i < actions_.size() ? &actions_[i] : nullptr;
}

void HistoryDlg::UpdateButtons() {
    const BoardHistory::Action* a = Selected();
    BTN_Undo.setEnabled(a && BoardHistory::CanUndo(*a));
}

void HistoryDlg::UndoSelected() {
    const BoardHistory::Action* selected = Selected();
    if (!selected || !BoardHistory::CanUndo(*selected))
        return;
    // A copy, so that the action being undone does not depend on actions_ while the prompts are
    // open.
    const BoardHistory::Action action = *selected;
    bool overwrite = false;
    // `overwrite` is shared by reference: it starts false and, once the second callback has set
    // it, a further attempt passes true to Undo().
    const bool done = kit::PromptWrite(
        [&] { return BoardHistory::Undo(session_, pcbId_, action, overwrite); }, [&overwrite] { overwrite = true; },
        [this] { kit::PromptFailure(tr("The change could not be undone."), session_); });
    // Stays true once set, so a later undo that fails does not hide an earlier one that changed
    // the board.
    undid_ = undid_ || done;
    Load();
}
