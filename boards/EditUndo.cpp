/*
 * Gives the board editor its undo. Start() takes the board and a mark in the change log;
 * UndoLast() and the menu's text both look up the newest change with that mark, so the menu names
 * what the key would undo. After an undo, here or in the history dialog, the log and the pictures
 * are loaded again. While the board's id is 0, nothing is looked up or undone.
 */
#include "boards/EditUndo.h"

#include "boards/HistoryDlg.h"
#include "boards/PcbDlg.h"
#include "db/BoardHistory.h"
#include "kit/sql/Session.h"
#include "kit/ui/Prompts.h"
#include "kit/ui/Seam.h"
#include "pictures/PictureStrip.h"

#include <QPushButton>

EditUndo::EditUndo(PcbDlg& editor, kit::Session& session, QPushButton& history)
    : editor_(editor), session_(session), history_(history) {
    history_.setEnabled(false); // a new board has none yet
    connect(&history_, &QPushButton::clicked, this, [this] { OpenHistory(); });
    undo_.setText(tr("Undo"));
    undo_.setShortcut(QKeySequence::Undo);
    // Anywhere in the editor; a field being typed in takes the key first for its own undo.
    undo_.setShortcutContext(Qt::WindowShortcut);
    connect(&undo_, &QAction::triggered, this, [this] { UndoLast(); });
    editor.addAction(&undo_);
    // The menu's entry shows the key; the tree answers it while it has the focus.
    menuUndo_.setText(tr("Undo"));
    menuUndo_.setShortcut(QKeySequence::Undo);
    menuUndo_.setShortcutContext(Qt::WidgetShortcut);
    menuUndo_.setEnabled(false);
    connect(&menuUndo_, &QAction::triggered, this, [this] { UndoLast(); });
    connect(&editor.Tree(), &RepairLogTree::menuAboutToShow, this, [this] { UpdateMenu(); });
}

EditUndo::~EditUndo() = default;

void EditUndo::Start(int64_t pcbId) {
    pcbId_ = pcbId;
    // Read once per Start() and not moved by an undo, so that repeated undos keep the same limit.
    opened_ = BoardHistory::LastActionId(session_);
    history_.setEnabled(pcbId != 0);
    UpdateMenu();
}

void EditUndo::OpenHistory() {
    if (pcbId_ == 0)
        return;
    HistoryDlg dlg(session_, pcbId_, &editor_);
    kit::Exec(dlg);
    if (dlg.Undid())
        ShowAnew();
}

bool EditUndo::UndoLast() {
    BoardHistory::Action action;
    if (pcbId_ == 0 || !BoardHistory::LastLogChange(session_, pcbId_, opened_, action))
        return false;
    // Both callbacks share this flag by reference: once the second has set it, a further attempt
    // calls Undo() with overwrite true.
    bool overwrite = false;
    const bool done = kit::PromptWrite(
        [&] { return BoardHistory::Undo(session_, pcbId_, action, overwrite); }, [&overwrite] { overwrite = true; },
        [this] { kit::PromptFailure(tr("The change could not be undone."), session_); });
    // Done whether or not the undo succeeded, so the editor shows what the file holds now.
    ShowAnew();
    return done;
}

QString EditUndo::UndoText() {
    BoardHistory::Action action;
    if (pcbId_ != 0 && BoardHistory::LastLogChange(session_, pcbId_, opened_, action))
        return tr("Undo %1").arg(BoardHistory::ShortWhat(action));
    return tr("Undo");
}

void EditUndo::UpdateMenu() {
    const QString text = UndoText();
    menuUndo_.setText(text);
    // The text doubles as the flag: UndoText() gives the bare "Undo" when there is no change, so
    // both places must use the same string.
    menuUndo_.setEnabled(text != tr("Undo"));
}

void EditUndo::ShowAnew() {
    editor_.LoadActionTree(pcbId_);
    if (!editor_.Pictures().Show(pcbId_))
        kit::PromptReadFailure(session_, tr("board"));
    UpdateMenu();
}
