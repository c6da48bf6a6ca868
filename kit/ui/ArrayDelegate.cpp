/*
 * Paints a special cell in two steps, first the style's cell with its text removed, then the
 * Display if there is one, and leaves a cell with neither Display nor control to Qt.
 */
#include "kit/ui/ArrayDelegate.h"

#include "kit/ui/ArrayCtrl.h"
#include "kit/ui/ArrayModel.h"
#include "kit/ui/Display.h"

#include <QApplication>
#include <QPainter>

namespace kit {

ArrayDelegate::ArrayDelegate(ArrayCtrl& grid) : QStyledItemDelegate(&grid), grid_(grid) {}

void ArrayDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const {
    const ArrayModel& model = grid_.Model();
    const int row = index.row();
    const int column = index.column();
    const Display* display = model.DisplayAt(row, column);
    const bool hasCtrl = grid_.CtrlAt(row, column) != nullptr;
    if (!display && !hasCtrl) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    // The style still draws background and selection, but no text, which would show under the
    // Display or behind the control.
    opt.text.clear();
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    if (!display)
        return;
    const bool selected = opt.state & QStyle::State_Selected;
    QColor ink = opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    QColor paper = opt.palette.color(selected ? QPalette::Highlight : QPalette::Base);
    // A selected cell stays in the highlight pair whatever colours its value carries; otherwise a
    // brush from the model replaces ink or paper, each on its own.
    if (!selected) {
        const QVariant fg = index.data(Qt::ForegroundRole);
        const QVariant bg = index.data(Qt::BackgroundRole);
        if (fg.canConvert<QBrush>())
            ink = fg.value<QBrush>().color();
        if (bg.canConvert<QBrush>())
            paper = bg.value<QBrush>().color();
    }
    painter->save();
    // Keeps a Display from drawing over neighbouring cells; restore() lifts the clip again.
    painter->setClipRect(opt.rect);
    display->Paint(*painter, opt.rect, model.Shown(row, column), ink, paper, 0);
    painter->restore();
}

} // namespace kit
