/*
 * Lets a view edit its cells with any widget that is also a DataCtrl. The maker builds the widget,
 * setEditorData() fills it from the model's EditRole, and setModelData() writes its value back
 * when the view handles commitData. The event filter decides which keys end the edit, and passes
 * other events to the base class.
 */
#include "kit/ui/FieldDelegate.h"

#include "kit/sql/DataCtrl.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>

namespace kit {

FieldDelegate::FieldDelegate(Maker make, QObject* parent)
    : QStyledItemDelegate(parent), make_(std::move(make)) {}

QWidget* FieldDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const {
    QWidget* editor = make_ ? make_(parent) : nullptr;
    // The editor lies over the painted cell, whose text could otherwise show through.
    if (editor)
        editor->setAutoFillBackground(true);
    return editor;
}

void FieldDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    // A cast across from the widget to its DataCtrl base; a widget without one is neither filled
    // nor read.
    auto* field = dynamic_cast<DataCtrl*>(editor);
    if (!field)
        return;
    const Value v = index.data(Qt::EditRole).value<Value>();
    // The model tells an editor of every change of its row; one already showing it is left alone,
    // so that what the user typed so far stays.
    if (!(field->GetData() == v))
        field->SetData(v);
}

void FieldDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    if (auto* field = dynamic_cast<DataCtrl*>(editor))
        model->setData(index, QVariant::fromValue(field->GetData()), Qt::EditRole);
}

void FieldDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                         const QModelIndex&) const {
    editor->setGeometry(option.rect);
}

void FieldDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const {
    editor->setObjectName(QString());
    QStyledItemDelegate::destroyEditor(editor, index);
}

bool FieldDelegate::eventFilter(QObject* watched, QEvent* event) {
    auto* editor = qobject_cast<QWidget*>(watched);
    if (editor && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Enter on the number pad carries KeypadModifier, so that one modifier still counts as
        // plain.
        const bool plain = !(key->modifiers() & ~Qt::KeypadModifier);
        auto* list = qobject_cast<QComboBox*>(editor);
        if (plain && key->key() == Qt::Key_Escape) {
            emit closeEditor(editor, RevertModelCache);
            return true;
        }
        // While a drop list is open, Enter belongs to the list and must not end the edit.
        if (plain && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            !(list && list->view() && list->view()->isVisible())) {
            // Commit comes before close: the view must read the editor while it is still open.
            emit commitData(editor);
            emit closeEditor(editor, SubmitModelCache);
            return true;
        }
        // The base class would take Tab as a commit and a move to the next cell.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            return false; // the focus chain of the window
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}

} // namespace kit
