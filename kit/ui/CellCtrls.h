#pragma once

#include <QObject>
#include <QPersistentModelIndex>
#include <QPointer>
#include <functional>
#include <vector>

class QWidget;

namespace kit {

class ArrayCtrl;

// Per-row controls filling the cells of some grid columns (a colour chooser, say), made for each
// row by the column's creator and owned by the grid. The control shows the cell's value (DataCtrl)
// and puts the user's changes into the row through the model (setData, Qt::EditRole) before the
// control's own action runs. Each control follows its row through sorts and insertions and goes
// with it. Meant for short lists: every row gets real widgets.
class CellCtrls : public QObject {
    Q_OBJECT
public:
    using Creator = std::function<QWidget*(int row)>;

    explicit CellCtrls(ArrayCtrl& grid);
    ~CellCtrls() override;

    void SetCreator(int visibleColumn, Creator creator);
    void SetMargin(int visibleColumn, int pixels);
    bool HasCreator(int visibleColumn) const;
    QWidget* CtrlAt(int row, int visibleColumn) const;

    void Place(); // the controls over their cells, as the grid scrolls and resizes

private:
    struct Cell {
        QPersistentModelIndex at;
        QPointer<QWidget> ctrl;
    };
    struct ColumnCtrls {
        Creator creator;
        int margin = 2;
    };
    void Create(int fromRow, int toRow);
    void Drop(int first, int last);
    void DropAll();
    void Show(const QModelIndex& topLeft, const QModelIndex& bottomRight);
    void Changed(QWidget* ctrl);

    ArrayCtrl& grid_;
    std::vector<ColumnCtrls> columns_; // per visible column
    std::vector<Cell> cells_;
};

} // namespace kit
