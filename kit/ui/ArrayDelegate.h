#pragma once

#include <QStyledItemDelegate>

namespace kit {

class ArrayCtrl;

// Paints a grid's cells that have a Display or a per-row control; every other cell is Qt's.
class ArrayDelegate : public QStyledItemDelegate {
public:
    explicit ArrayDelegate(ArrayCtrl& grid);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    ArrayCtrl& grid_;
};

} // namespace kit
