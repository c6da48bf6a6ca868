#include "boards/EditUndo.h"

#include "boards/HistoryDlg.h"
#include "boards/PcbDlg.h"
#include "db/BoardHistory.h"
#include "kit/sql/Session.h"
#include "kit/ui/Bar.h"
#include "kit/ui/Prompts.h"
#include "kit/ui/Seam.h"
#include "pictures/PictureStrip.h"

EditUndo::EditUndo(PcbDlg& editor, kit::Session& session)
    : QObject(&editor), editor_(editor), session_(session), history_(&editor), undo_(&editor) {
    history_.setText(tr("&History\u2026"));
    history_.setObjectName(QStringLiteral("BTN_History"));
    history_.setAccessibleName(tr("History"));
    history_.setAutoDefault(false);
    history_.setEnabled(false); // a new board has none yet
    connect(&history_, &QPushButton::clicked, this, [this] { OpenHistory(); });
    undo_.setText(tr("Undo"));
    undo_.setShortcut(QKeySequence::Undo);
    // Anywhere in the editor; a field being typed in takes the key first for its own undo.
    undo_.setShortcutContext(Qt::WindowShortcut);
    undo_.setEnabled(false);
    connect(&undo_, &QAction::triggered, this, [this] { UndoLast(); });
    editor.addAction(&undo_);
}

EditUndo::~EditUndo() = default;

void EditUndo::Start(int64_t pcbId) {
    pcbId_ = pcbId;
    opened_ = BoardHistory::LastActionId(session_);
    history_.setEnabled(pcbId != 0);
    undo_.setEnabled(pcbId != 0);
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
    bool overwrite = false;
    const bool done = kit::PromptWrite(
        [&] { return BoardHistory::Undo(session_, pcbId_, action, overwrite); }, [&overwrite] { overwrite = true; },
        [this] { kit::PromptFailure(tr("The change could not be undone."), session_); });
    ShowAnew();
    return done;
}

QString EditUndo::UndoText() {
    BoardHistory::Action action;
    if (pcbId_ != 0 && BoardHistory::LastLogChange(session_, pcbId_, opened_, action))
        return tr("Undo %1").arg(BoardHistory::ShortWhat(action));
    return tr("Undo");
}

void EditUndo::AddToMenu(kit::Bar& bar) {
    BoardHistory::Action action;
    const bool can = pcbId_ != 0 && BoardHistory::LastLogChange(session_, pcbId_, opened_, action);
    undo_.setText(can ? tr("Undo %1").arg(BoardHistory::ShortWhat(action)) : tr("Undo"));
    bar.Separator();
    bar.Add(can, undo_.text(), [this] { UndoLast(); }, QKeySequence::Undo);
}

void EditUndo::ShowAnew() {
    editor_.LoadActionTree(pcbId_);
    if (!editor_.Pictures().Show(pcbId_))
        kit::PromptReadFailure(session_, tr("board"));
}
