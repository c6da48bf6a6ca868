/*
 * Holds the rows and translates between two numberings: views ask by visible column, values are
 * stored by index, and each column records the index it shows. A read goes from the stored value
 * through the column's Convert in Shown(), then to text in ShownText(), and data() hands the
 * result out by role. Rows are kept indexCount_ values wide, by Fit() when they come in and by
 * WidenRows() when an index is added. Insertions and removals are enclosed in Qt's begin and end
 * calls, so that attached views stay in step.
 */
#include "kit/ui/ArrayModel.h"

#include "kit/ui/Colors.h"
#include "kit/ui/Convert.h"
#include "kit/sql/Dates.h"

#include <QBrush>
#include <algorithm>

namespace kit {

ArrayModel::ArrayModel() = default;

ArrayModel::~ArrayModel() = default;

int ArrayModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Count();
}

int ArrayModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount();
}

QVariant ArrayModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const int row = index.row();
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole: {
        // A cell shows one line: handing a huge text to the painter only makes every repaint
        // crawl while it elides. The value itself stays whole (GetShownText, sorting, readers).
        constexpr int Shown = 1000;
        const QString text = ShownText(row, column);
        return text.size() > Shown ? QVariant(text.left(Shown)) : QVariant(text);
    }
    case Qt::AccessibleTextRole:
        return columns_[column].spoken ? columns_[column].spoken(row) : ShownText(row, column);
    case WholeTextRole:
        return ShownText(row, column);
    case Qt::EditRole:
        return QVariant::fromValue(Get(row, columns_[column].index));
    case Qt::ToolTipRole: {
        const QString tip = WhenToolTip ? WhenToolTip(row, column) : QString();
        return tip.isEmpty() ? QVariant() : QVariant(tip);
    }
    case Qt::ForegroundRole:
    case Qt::BackgroundRole: {
        const Value shown = Shown(row, column);
        // Only an Attr value carries colours; for other kinds the view keeps its own.
        if (shown.GetKind() != Value::Kind::Attr)
            return {};
        const AttrText a = shown.ToAttr();
        const int color = role == Qt::ForegroundRole ? a.ink : a.paper;
        // No colour: the grid's own colour.
        return IsColor(color) ? QVariant(QBrush(ToQColor(color))) : QVariant();
    }
    default:
        return {};
    }
}

QVariant ArrayModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return columns_[section].title;
    return {};
}

bool ArrayModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !checkIndex(index, CheckIndexOption::IndexIsValid) ||
        !value.canConvert<Value>())
        return false;
    Set(index.row(), columns_[index.column()].index, value.value<Value>());
    return true;
}

Qt::ItemFlags ArrayModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Without ItemIsEditable the view does not open an editor of its own through the delegate.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

Value ArrayModel::Get(int row, int index) const {
    if (row < 0 || row >= Count() || index < 0 || index >= static_cast<int>(rows_[row].values.size()))
        return {};
    return rows_[row].values[index];
}

const std::vector<Value>& ArrayModel::GetRow(int row) const {
    static const std::vector<Value> none;
    return row >= 0 && row < Count() ? rows_[row].values : none;
}

void ArrayModel::Set(int row, int index, const Value& v) {
    if (row < 0 || row >= Count() || index < 0 || index >= static_cast<int>(rows_[row].values.size()))
        return;
    Value& cell = rows_[row].values[index];
    if (cell == v)
        return;
    cell = v;
    // A hidden index has no cell, so its value changes without dataChanged.
    const int column = VisibleColumnOf(index);
    if (column >= 0)
        emit dataChanged(this->index(row, column), this->index(row, column));
}

Value ArrayModel::Shown(int row, int visibleColumn) const {
    if (visibleColumn < 0 || visibleColumn >= columnCount())
        return {};
    const Column& c = columns_[visibleColumn];
    const Value v = Get(row, c.index);
    return c.convert ? c.convert->Format(v) : v;
}

QString ArrayModel::ShownText(int row, int visibleColumn) const {
    const Value v = Shown(row, visibleColumn);
    switch (v.GetKind()) {
    case Value::Kind::Date:
        return FormatDate(v.ToDate());
    case Value::Kind::DateTime:
        return FormatDateTime(v.ToDateTime());
    default:
        return v.ToText();
    }
}

const Display* ArrayModel::DisplayAt(int row, int visibleColumn) const {
    if (row < 0 || row >= Count() || visibleColumn < 0 || visibleColumn >= columnCount())
        return nullptr;
    const Row& r = rows_[row];
    // A row's display list may be empty or shorter than the columns; a missing or null entry falls
    // back to the column's Display.
    if (visibleColumn < static_cast<int>(r.displays.size()) && r.displays[visibleColumn])
        return r.displays[visibleColumn];
    return columns_[visibleColumn].display;
}

void ArrayModel::SetDisplay(int row, int visibleColumn, const Display* display) {
    if (row < 0 || row >= Count() || visibleColumn < 0 || visibleColumn >= columnCount())
        return;
    Row& r = rows_[row];
    // The list is made only for rows that need it. With 5 columns, setting column 2 of a fresh row
    // creates 5 entries, four of them null.
    if (static_cast<int>(r.displays.size()) <= visibleColumn)
        r.displays.resize(columnCount(), nullptr);
    r.displays[visibleColumn] = display;
    emit dataChanged(index(row, visibleColumn), index(row, visibleColumn));
}

void ArrayModel::Fit(std::vector<Value>& values) const {
    // Pads a short row with default values and cuts a long one: with indexCount_ 4, a row of 2
    // gains two and a row of 6 loses its last two.
    values.resize(indexCount_);
}

void ArrayModel::Append(std::vector<Value>&& values) {
    Fit(values);
    const int at = Count();
    beginInsertRows(QModelIndex(), at, at);
    rows_.push_back(Row{std::move(values), {}});
    endInsertRows();
}

void ArrayModel::AppendRows(std::vector<std::vector<Value>>&& rows) {
    if (rows.empty())
        return;
    // Filling an empty model is announced as a reset, since there are no row indexes to preserve;
    // otherwise existing rows must keep theirs. The range of an insertion includes its last row: 2
    // rows added to 3 are rows 3 to 4.
    const bool reset = rows_.empty();
    const int at = Count();
    if (reset)
        beginResetModel();
    else
        beginInsertRows(QModelIndex(), at, at + static_cast<int>(rows.size()) - 1);
    rows_.reserve(rows_.size() + rows.size());
    for (std::vector<Value>& values : rows) {
        Fit(values);
        rows_.push_back(Row{std::move(values), {}});
    }
    rows.clear();
    if (reset)
        endResetModel();
    else
        endInsertRows();
}

void ArrayModel::InsertRow(int at, std::vector<Value>&& values) {
    // Out-of-range places move to the nearest end: -1 inserts first, anything past Count()
    // appends.
    at = std::clamp(at, 0, Count());
    Fit(values);
    beginInsertRows(QModelIndex(), at, at);
    rows_.insert(rows_.begin() + at, Row{std::move(values), {}});
    endInsertRows();
}

void ArrayModel::RemoveRow(int row) {
    if (row < 0 || row >= Count())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    rows_.erase(rows_.begin() + row);
    endRemoveRows();
}

void ArrayModel::Clear() {
    beginResetModel();
    rows_.clear();
    endResetModel();
}

// order[i] names the old row that moves to place i, so it must hold each row number once; only its
// length is checked. newPlace is the inverse, used to carry persistent indexes along: order {2, 0,
// 1} gives newPlace {1, 2, 0}, so an index on old row 2 moves to row 0.
void ArrayModel::Reorder(const std::vector<int>& order) {
    if (static_cast<int>(order.size()) != Count())
        return;
    // Views save their positions as persistent indexes on this signal, so it must come before the
    // rows move and before persistentIndexList() is read.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<int> newPlace(order.size());
    std::vector<Row> sorted;
    sorted.reserve(rows_.size());
    for (size_t i = 0; i < order.size(); ++i) {
        sorted.push_back(std::move(rows_[order[i]]));
        newPlace[order[i]] = static_cast<int>(i);
    }
    rows_ = std::move(sorted);
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& i : from)
        to << index(newPlace[i.row()], i.column());
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// Hidden values and visible columns draw from one counter: on a new model AddIndex() gives index
// 0, and a following AddColumn() makes visible column 0 with index 1. No view column appears here,
// so nothing is signalled.
int ArrayModel::AddIndex() {
    const int index = indexCount_++;
    WidenRows();
    return index;
}

int ArrayModel::AddColumn(const QString& title, int width) {
    const int at = ColumnCount();
    beginInsertColumns(QModelIndex(), at, at);
    // Taking the index raises indexCount_ first, which WidenRows() then uses to give existing rows
    // their new value.
    columns_.push_back(Column{title, indexCount_++, std::max(0, width), nullptr, nullptr, {}});
    WidenRows();
    endInsertColumns();
    return at;
}

void ArrayModel::SetWidth(int visibleColumn, int width) {
    if (visibleColumn >= 0 && visibleColumn < ColumnCount())
        columns_[visibleColumn].width = std::max(0, width);
}

void ArrayModel::SetSpoken(int visibleColumn, std::function<QString(int row)> spoken) {
    if (visibleColumn >= 0 && visibleColumn < ColumnCount())
        columns_[visibleColumn].spoken = std::move(spoken);
}

// Stored values stay as they are; Shown() applies the Convert at each read, so the whole column is
// reported as changed.
void ArrayModel::SetConvert(int visibleColumn, const Convert* convert) {
    if (visibleColumn < 0 || visibleColumn >= ColumnCount())
        return;
    columns_[visibleColumn].convert = convert;
    if (Count() > 0)
        emit dataChanged(index(0, visibleColumn), index(Count() - 1, visibleColumn));
}

void ArrayModel::SetColumnDisplay(int visibleColumn, const Display* display) {
    if (visibleColumn < 0 || visibleColumn >= ColumnCount())
        return;
    columns_[visibleColumn].display = display;
    if (Count() > 0)
        emit dataChanged(index(0, visibleColumn), index(Count() - 1, visibleColumn));
}

void ArrayModel::SetHidden(int visibleColumn, bool hidden) {
    // Only the flag changes: the column still counts in columnCount(), so the numbers of the
    // others do not shift.
    if (visibleColumn >= 0 && visibleColumn < ColumnCount())
        columns_[visibleColumn].hidden = hidden;
}

void ArrayModel::WidenRows() {
    // New values go at the end, so indexes already given out stay valid.
    for (Row& r : rows_)
        r.values.resize(indexCount_);
}

int ArrayModel::VisibleColumnOf(int index) const {
    for (size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].index == index)
            return static_cast<int>(i);
    return -1;
}

} // namespace kit
