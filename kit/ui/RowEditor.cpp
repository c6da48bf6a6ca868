/*
 * Lays the caller's widgets over the cells of one grid row and moves values between them and the
 * model. Start() fills and shows the editors, Accept() checks them and writes the row, and
 * Cancel() puts the backup back; both finish through End(). The row is held as a persistent index,
 * whose validity is the sign that an edit runs. `serial_` grows with each start, so that Accept()
 * can tell when a handler has replaced the edit.
 */
#include "kit/ui/RowEditor.h"

#include "kit/sql/DataCtrl.h"
#include "kit/ui/ArrayCtrl.h"
#include "kit/ui/ArrayModel.h"
#include "kit/ui/EditString.h"
#include "kit/ui/Prompts.h"

#include <QKeyEvent>
#include <algorithm>
#include <climits>

namespace kit {

namespace {
DataCtrl* Bound(const QPointer<QWidget>& editor) {
    return editor ? dynamic_cast<DataCtrl*>(editor.data()) : nullptr;
}
} // namespace

RowEditor::RowEditor(ArrayCtrl& grid) : grid_(grid) {
    ArrayModel& model = grid.Model();
    connect(&model, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex&, int first, int last) { RowsGoing(first, last); });
    // A reset names no rows, so the range is made wide enough to take in whichever row is edited.
    connect(&model, &QAbstractItemModel::modelAboutToBeReset, this, [this] { RowsGoing(0, INT_MAX); });
}

RowEditor::~RowEditor() {
    // The editors belong to the caller: hand them back instead of letting the grid delete them.
    QWidget* viewport = grid_.viewport();
    for (const QPointer<QWidget>& editor : editors_) {
        if (!editor)
            continue;
        editor->removeEventFilter(this);
        if (editor->parent() == viewport) {
            editor->hide();
            editor->setParent(nullptr);
        }
    }
}

void RowEditor::Adopt(QWidget& editor) {
    editor.hide();
    editor.setParent(grid_.viewport());
    editor.installEventFilter(this);
}

void RowEditor::SetEditor(int visibleColumn, QWidget& editor) {
    if (visibleColumn < 0)
        return;
    // Setting column 3 first grows the list to 4 and leaves null entries for 0 to 2, so loops over
    // editors_ must allow for null.
    if (static_cast<int>(editors_.size()) <= visibleColumn)
        editors_.resize(visibleColumn + 1);
    editors_[visibleColumn] = &editor;
    Adopt(editor);
}

bool RowEditor::HasEditors() const {
    return std::any_of(editors_.begin(), editors_.end(),
                       [](const QPointer<QWidget>& e) { return !e.isNull(); });
}

bool RowEditor::Start(int row) {
    ArrayModel& model = grid_.Model();
    if (row < 0 || row >= model.Count() || !HasEditors())
        return false;
    // Starting the edited row again keeps what was typed. Another row first needs the current edit
    // accepted, and a refusal leaves that edit standing.
    if (IsEdit()) {
        if (row == Row())
            return true;
        if (!Accept())
            return false;
    }
    grid_.SetCursor(row);
    ++serial_;
    row_ = model.index(row, 0);
    isNew_ = false;
    backup_ = model.GetRow(row);
    QWidget* previous = nullptr;
    QWidget* first = nullptr;
    for (size_t c = 0; c < editors_.size(); ++c) {
        QWidget* editor = editors_[c];
        if (!editor)
            continue;
        if (editor->parent() != grid_.viewport())
            Adopt(*editor);
        if (DataCtrl* bound = Bound(editors_[c]))
            bound->SetData(model.index(row, static_cast<int>(c)).data(Qt::EditRole).value<Value>());
        if (previous)
            QWidget::setTabOrder(previous, editor);
        previous = editor;
        if (!first)
            first = editor;
    }
    grid_.scrollTo(row_);
    Place();
    if (first)
        first->setFocus();
    return true;
}

bool RowEditor::Accept() {
    if (!IsEdit())
        return true;
    // The editors are all checked before the first value is written, so a refusal here leaves the
    // row untouched.
    for (const QPointer<QWidget>& editor : editors_) {
        DataCtrl* bound = Bound(editor);
        if (bound && !bound->Accept()) {
            PromptOK(bound->Error());
            editor->setFocus();
            return false;
        }
    }
    const int row = Row();
    // Remembered before the handlers run: if WhenAccept turns edit 5 into edit 6, the new one must
    // not be committed or ended here.
    const int serial = serial_;
    ArrayModel& model = grid_.Model();
    for (size_t c = 0; c < editors_.size(); ++c)
        if (DataCtrl* bound = Bound(editors_[c]))
            model.setData(model.index(row, static_cast<int>(c)), QVariant::fromValue(bound->GetData()),
                          Qt::EditRole);
    // A false from WhenAccept or Commit leaves the new values in the row, but the edit goes on
    // with its backup, so Cancel() can still restore the old ones.
    if (WhenAccept && !WhenAccept())
        return false;
    // A handler may have ended or replaced the edit itself.
    if (!IsEdit() || serial != serial_)
        return true;
    if (Commit && !Commit(Row()))
        return false;
    if (IsEdit() && serial == serial_)
        End();
    return true;
}

void RowEditor::Cancel() {
    if (!IsEdit())
        return;
    // Row, flag and backup are taken first because End() clears all three. Ending before
    // RemoveRow() also means that RowsGoing() finds no edit left to end.
    const int row = Row();
    const bool wasNew = isNew_;
    const std::vector<Value> backup = std::move(backup_);
    End();
    ArrayModel& model = grid_.Model();
    if (wasNew) {
        model.RemoveRow(row);
    } else {
        for (size_t i = 0; i < backup.size(); ++i)
            model.Set(row, static_cast<int>(i), backup[i]);
    }
    if (WhenCancel)
        WhenCancel();
}

bool RowEditor::Append() {
    if (IsEdit() && !Accept())
        return false;
    ArrayModel& model = grid_.Model();
    model.Append({});
    const int row = model.Count() - 1;
    if (!Start(row)) {
        model.RemoveRow(row);
        return false;
    }
    // Set last, since Start() clears it; from here on Cancel() removes the row instead of
    // restoring it.
    isNew_ = true;
    return true;
}

void RowEditor::End() {
    // Asked before Hide(), because a hidden widget loses the focus; the grid takes the focus only
    // when an editor had it.
    const bool hadFocus = std::any_of(editors_.begin(), editors_.end(),
                                      [](const QPointer<QWidget>& e) { return e && e->hasFocus(); });
    Hide();
    row_ = QPersistentModelIndex();
    isNew_ = false;
    backup_.clear();
    if (hadFocus)
        grid_.setFocus();
}

void RowEditor::RowsGoing(int first, int last) {
    if (IsEdit() && Row() >= first && Row() <= last)
        End();
}

void RowEditor::Hide() {
    for (const QPointer<QWidget>& editor : editors_)
        if (editor)
            editor->hide();
}

void RowEditor::Place() {
    if (!IsEdit())
        return;
    for (size_t c = 0; c < editors_.size(); ++c) {
        QWidget* editor = editors_[c];
        if (!editor)
            continue;
        const QRect cell = grid_.visualRect(grid_.Model().index(Row(), static_cast<int>(c)));
        // A cell without a visible area hides only its editor; the edit goes on, and a later
        // Place() can show the editor again.
        if (cell.isEmpty()) {
            editor->hide();
            continue;
        }
        editor->setGeometry(cell);
        editor->show();
        editor->raise();
    }
}

bool RowEditor::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !IsEdit())
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // The keypad's Enter carries KeypadModifier, which is masked out so that it counts as plain.
    // Ctrl or Shift with Enter or Escape goes on to the editor.
    const bool plain = !(key->modifiers() & ~Qt::KeypadModifier);
    if (plain && key->key() == Qt::Key_Escape) {
        Cancel();
        return true;
    }
    if (plain && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
        // An editor that keeps Enter for itself (EditString::enterPressed) decides on its own.
        auto* edit = qobject_cast<EditString*>(watched);
        if (edit && edit->KeepsEnter())
            return false;
        Accept();
        return true;
    }
    return false;
}

} // namespace kit
