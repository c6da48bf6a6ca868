#pragma once

#include <QAction>
#include <QObject>
#include <QString>
#include <cstdint>

class PcbDlg;
class QPushButton;
namespace kit {
class Session;
} // namespace kit

// The board editor's way back. "History…" shows the board's history, from which any change can
// be undone; Ctrl+Z undoes the newest change to the repair log or the pictures made since the
// editor opened, one after the other (typing in a field keeps the field's own undo, which takes
// Ctrl+Z first while the field has the focus). Both show the log and the pictures anew after.
class EditUndo : public QObject {
    Q_OBJECT
public:
    EditUndo(PcbDlg& editor, kit::Session& session, QPushButton& history);
    ~EditUndo() override;

    QPushButton& HistoryButton() const { return history_; }
    // Ctrl+Z anywhere in the editor.
    QAction& UndoAction() { return undo_; }
    // The log's menu entry, "Undo analysis added" with its key; greyed when there is nothing to
    // undo. Brought up to date as the menu opens.
    QAction& MenuAction() { return menuUndo_; }

    // The board is stored: from now on its changes can be undone.
    void Start(int64_t pcbId);
    void OpenHistory();
    // Undoes the newest change to the log or the pictures made in the editor; false when there
    // was none or it was not undone.
    bool UndoLast();
    // "Undo analysis added", or "Undo" when there is nothing to undo.
    QString UndoText();

private:
    void UpdateMenu();
    void ShowAnew();

    PcbDlg& editor_;
    kit::Session& session_;
    QPushButton& history_;
    QAction undo_;
    QAction menuUndo_;
    int64_t pcbId_ = 0;
    int64_t opened_ = 0; // the change log's newest action when the editor opened
};
