#pragma once

#include "kit/sql/Value.h"

#include <QObject>
#include <QPersistentModelIndex>
#include <QPointer>
#include <functional>
#include <vector>

class QWidget;

namespace kit {

class ArrayCtrl;

// In-place editing of one grid row. A visible column given an editor (a widget that is also a
// DataCtrl, owned by the caller) shows it over its cell while the row is edited; the values go
// into the row through the model (setData, Qt::EditRole) when the edit is accepted. Enter in an
// editor accepts the edit unless the editor keeps Enter itself (EditString::enterPressed); Escape
// cancels it. The edited row follows the row through sorts, insertions and removals; an edit whose
// row goes ends with it.
class RowEditor : public QObject {
    Q_OBJECT
public:
    explicit RowEditor(ArrayCtrl& grid);
    ~RowEditor() override;

    void SetEditor(int visibleColumn, QWidget& editor);
    bool HasEditors() const;

    bool Start(int row); // false without editors or row
    bool Accept();       // editors' values into the row, then WhenAccept, then the commit
    void Cancel();       // the row gets back what it had; a row appended for the edit goes
    bool Append();       // appends an empty row and starts its edit
    bool IsEdit() const { return row_.isValid(); }
    int Row() const { return row_.isValid() ? row_.row() : -1; }
    bool IsNewRow() const { return isNew_; }
    const std::vector<Value>& Backup() const { return backup_; }
    int Serial() const { return serial_; }

    void Place(); // the editors over the edited row's cells, as the grid scrolls and resizes

    std::function<bool()> WhenAccept; // after the values went into the row; false keeps editing
    std::function<void()> WhenCancel;
    std::function<bool(int row)> Commit; // the last step of an accept; false keeps editing

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Adopt(QWidget& editor);
    void End();
    void Hide();
    void RowsGoing(int first, int last);

    ArrayCtrl& grid_;
    std::vector<QPointer<QWidget>> editors_; // per visible column; the caller's widgets
    QPersistentModelIndex row_;
    bool isNew_ = false;
    std::vector<Value> backup_;
    int serial_ = 0;
};

} // namespace kit
