/*
 * Turns what a table view shows into titles, widths and cells that no longer depend on the view.
 * ShownColumns settles which model columns count and in what order, and Cells reads one model row
 * in that order, so titles and cells match by position. Header gathers the parts around the cells,
 * Of adds the cells of each listed row, and RowOf reads a single row on demand. A caller pairing
 * Header with RowOf must not let columns move or hide in between, as RowOf works out the columns
 * anew.
 */
#include "reports/ShownTable.h"

#include "kit/sql/Dates.h"
#include "kit/ui/SqlTableModel.h"

#include <QBrush>
#include <QDate>
#include <QDateTime>
#include <QHeaderView>
#include <QTableView>

namespace {

QString CellText(const QAbstractItemModel& model, const QModelIndex& index) {
    // The whole text where the model gives it (a list shows only the first line of a long one).
    QVariant v = model.data(index, kit::SqlTableModel::WholeTextRole);
    if (!v.isValid())
        v = model.data(index, Qt::DisplayRole);
    // Dates go through the kit's formatting, since QVariant's own toString would give them in ISO
    // form.
    if (v.typeId() == QMetaType::QDate)
        return kit::FormatDate(v.toDate());
    if (v.typeId() == QMetaType::QDateTime)
        return kit::FormatDateTime(v.toDateTime());
    return v.toString();
}

// Looks at the edit value, not the displayed text. A kit value of another kind gives an invalid
// date, so text that merely looks like a date is never taken for one.
QDate CellDate(const QAbstractItemModel& model, const QModelIndex& index) {
    const QVariant v = model.data(index, Qt::EditRole);
    if (v.canConvert<kit::Value>()) {
        const kit::Value value = v.value<kit::Value>();
        if (value.GetKind() == kit::Value::Kind::Date || value.GetKind() == kit::Value::Kind::DateTime)
            return value.ToDate();
        return {};
    }
    return v.typeId() == QMetaType::QDate ? v.toDate() : QDate();
}

// Model roles may hold a brush or a bare colour. An unset role gives an invalid colour, which
// stands for the normal one.
QColor BrushColor(const QVariant& v) {
    if (v.canConvert<QBrush>())
        return v.value<QBrush>().color();
    if (v.canConvert<QColor>())
        return v.value<QColor>();
    return {};
}

} // namespace

namespace {

// The model columns the grid shows, in the order on screen.
std::vector<int> ShownColumns(const QTableView& view) {
    std::vector<int> columns;
    const QHeaderView& header = *view.horizontalHeader();
    for (int visual = 0; visual < header.count(); ++visual) {
        // Walks screen positions and maps each to its model column: with model column 2 dragged to
        // the front, the result starts with 2.
        const int logical = header.logicalIndex(visual);
        if (logical >= 0 && !header.isSectionHidden(logical) && !view.isColumnHidden(logical))
            columns.push_back(logical);
    }
    return columns;
}

std::vector<ShownTable::Cell> Cells(const QAbstractItemModel& model, int row, const std::vector<int>& columns) {
    std::vector<ShownTable::Cell> cells;
    cells.reserve(columns.size());
    for (int c : columns) {
        const QModelIndex index = model.index(row, c);
        cells.push_back({CellText(model, index), BrushColor(model.data(index, Qt::ForegroundRole)),
                         BrushColor(model.data(index, Qt::BackgroundRole)), CellDate(model, index)});
    }
    return cells;
}

} // namespace

ShownTable ShownTable::Header(const QTableView& view) {
    ShownTable table;
    const QAbstractItemModel* model = view.model();
    if (!model)
        return table;
    const QHeaderView& header = *view.horizontalHeader();
    for (int logical : ShownColumns(view)) {
        table.titles << model->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString();
        table.widths.push_back(header.sectionSize(logical));
    }
    const int rowCount = model->rowCount();
    table.sourceRows.reserve(rowCount);
    // Hidden rows are left out, so positions and model rows part ways: of four rows with row 1
    // hidden, the list is 0, 2, 3.
    for (int r = 0; r < rowCount; ++r)
        if (!view.isRowHidden(r))
            table.sourceRows.push_back(r);
    return table;
}

std::vector<ShownTable::Cell> ShownTable::RowOf(const QTableView& view, int sourceRow) {
    const QAbstractItemModel* model = view.model();
    return model ? Cells(*model, sourceRow, ShownColumns(view)) : std::vector<Cell>();
}

ShownTable ShownTable::Of(const QTableView& view) {
    ShownTable table = Header(view);
    const QAbstractItemModel* model = view.model();
    if (!model)
        return table;
    const std::vector<int> columns = ShownColumns(view);
    table.rows.reserve(table.sourceRows.size());
    for (int r : table.sourceRows)
        table.rows.push_back(Cells(*model, r, columns));
    return table;
}

void ShownTable::AddColumn(const QString& title, const std::function<QString(int sourceRow)>& text) {
    titles << title;
    widths.push_back(0);
    // A table from Header() has no rows, so it gains just the title and a width of 0, there being
    // no such column on screen.
    for (size_t r = 0; r < rows.size(); ++r) {
        Cell cell{text(r < sourceRows.size() ? sourceRows[r] : static_cast<int>(r)), {}, {}, {}};
        if (!rows[r].empty()) {
            cell.ink = rows[r].front().ink;
            cell.paper = rows[r].front().paper;
        }
        rows[r].push_back(cell);
    }
}

std::vector<QStringList> ShownTable::Texts(Dates dates) const {
    std::vector<QStringList> out;
    out.reserve(rows.size() + 1);
    out.push_back(titles);
    for (const auto& row : rows) {
        QStringList line;
        // The ISO form replaces the text only in cells with a valid date; a cell holding a date
        // and time then comes out as its day alone.
        for (const Cell& c : row)
            line << (dates == Dates::Iso && c.date.isValid() ? c.date.toString(Qt::ISODate) : c.text);
        out.push_back(line);
    }
    return out;
}
