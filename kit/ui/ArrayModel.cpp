#include "kit/ui/ArrayModel.h"

#include "kit/sql/DataCtrl.h"
#include "kit/ui/ArrayCtrl.h"
#include "kit/ui/Colors.h"
#include "kit/ui/Convert.h"
#include "kit/ui/Dates.h"

#include <QBrush>
#include <QWidget>
#include <algorithm>

namespace kit {

ArrayModel::ArrayModel(ArrayCtrl& grid) : grid_(grid) {}

ArrayModel::~ArrayModel() = default;

int ArrayModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Count();
}

int ArrayModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(grid_.columns_.size());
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
        return ShownText(row, column);
    case Qt::ToolTipRole: {
        const QString tip = grid_.WhenToolTip ? grid_.WhenToolTip(row, column) : QString();
        return tip.isEmpty() ? QVariant() : QVariant(tip);
    }
    case Qt::ForegroundRole:
    case Qt::BackgroundRole: {
        const Value shown = Shown(row, column);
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
        return grid_.columns_[section].title;
    return {};
}

Qt::ItemFlags ArrayModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

Value ArrayModel::Get(int row, int index) const {
    if (row < 0 || row >= Count() || index < 0)
        return {};
    const Row& r = rows_[row];
    if (index < static_cast<int>(r.ctrls.size()) && r.ctrls[index])
        if (auto* data = dynamic_cast<const DataCtrl*>(r.ctrls[index]))
            return data->GetData();
    return index < static_cast<int>(r.values.size()) ? r.values[index] : Value();
}

std::vector<Value> ArrayModel::GetRow(int row) const {
    std::vector<Value> out;
    if (row < 0 || row >= Count())
        return out;
    const int n = static_cast<int>(rows_[row].values.size());
    out.reserve(n);
    for (int i = 0; i < n; ++i)
        out.push_back(Get(row, i));
    return out;
}

void ArrayModel::Set(int row, int index, const Value& v) {
    if (row < 0 || row >= Count() || index < 0 || index >= static_cast<int>(rows_[row].values.size()))
        return;
    Row& r = rows_[row];
    r.values[index] = v;
    if (index < static_cast<int>(r.ctrls.size()) && r.ctrls[index])
        if (auto* data = dynamic_cast<DataCtrl*>(r.ctrls[index]))
            data->SetData(v);
    const int column = VisibleColumnOf(index);
    if (column >= 0)
        emit dataChanged(this->index(row, column), this->index(row, column));
}

Value ArrayModel::Shown(int row, int visibleColumn) const {
    if (visibleColumn < 0 || visibleColumn >= columnCount())
        return {};
    const ArrayCtrl::Column& c = grid_.columns_[visibleColumn];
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
    if (visibleColumn < static_cast<int>(r.displays.size()) && r.displays[visibleColumn])
        return r.displays[visibleColumn];
    return grid_.columns_[visibleColumn].display;
}

void ArrayModel::SetDisplay(int row, int visibleColumn, const Display* display) {
    if (row < 0 || row >= Count() || visibleColumn < 0 || visibleColumn >= columnCount())
        return;
    Row& r = rows_[row];
    if (static_cast<int>(r.displays.size()) <= visibleColumn)
        r.displays.resize(columnCount(), nullptr);
    r.displays[visibleColumn] = display;
    emit dataChanged(index(row, visibleColumn), index(row, visibleColumn));
}

QWidget* ArrayModel::CtrlAt(int row, int index) const {
    if (row < 0 || row >= Count() || index < 0)
        return nullptr;
    const Row& r = rows_[row];
    return index < static_cast<int>(r.ctrls.size()) ? r.ctrls[index] : nullptr;
}

void ArrayModel::SetCtrl(int row, int index, QWidget* ctrl) {
    if (row < 0 || row >= Count() || index < 0)
        return;
    Row& r = rows_[row];
    if (static_cast<int>(r.ctrls.size()) <= index)
        r.ctrls.resize(r.values.size(), nullptr);
    if (index < static_cast<int>(r.ctrls.size()))
        r.ctrls[index] = ctrl;
}

void ArrayModel::Fit(std::vector<Value>& values) const {
    values.resize(grid_.indexCount_);
}

void ArrayModel::Append(std::vector<Value>&& values) {
    Fit(values);
    const int at = Count();
    beginInsertRows(QModelIndex(), at, at);
    rows_.push_back(Row{std::move(values), {}, {}});
    endInsertRows();
}

void ArrayModel::AppendRows(std::vector<std::vector<Value>>&& rows) {
    if (rows.empty())
        return;
    const bool reset = rows_.empty();
    const int at = Count();
    if (reset)
        beginResetModel();
    else
        beginInsertRows(QModelIndex(), at, at + static_cast<int>(rows.size()) - 1);
    rows_.reserve(rows_.size() + rows.size());
    for (std::vector<Value>& values : rows) {
        Fit(values);
        rows_.push_back(Row{std::move(values), {}, {}});
    }
    rows.clear();
    if (reset)
        endResetModel();
    else
        endInsertRows();
}

void ArrayModel::InsertRow(int at, std::vector<Value>&& values) {
    at = std::clamp(at, 0, Count());
    Fit(values);
    beginInsertRows(QModelIndex(), at, at);
    rows_.insert(rows_.begin() + at, Row{std::move(values), {}, {}});
    endInsertRows();
}

void ArrayModel::DeleteCtrls(Row& row) {
    for (QWidget*& w : row.ctrls) {
        delete w;
        w = nullptr;
    }
}

void ArrayModel::RemoveRow(int row) {
    if (row < 0 || row >= Count())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    DeleteCtrls(rows_[row]);
    rows_.erase(rows_.begin() + row);
    endRemoveRows();
}

void ArrayModel::Clear() {
    beginResetModel();
    for (Row& r : rows_)
        DeleteCtrls(r);
    rows_.clear();
    endResetModel();
}

void ArrayModel::Reorder(const std::vector<int>& order) {
    if (static_cast<int>(order.size()) != Count())
        return;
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

void ArrayModel::BeginAddColumn(int at) {
    beginInsertColumns(QModelIndex(), at, at);
}

void ArrayModel::EndAddColumn() {
    endInsertColumns();
}

void ArrayModel::WidenRows(int indexCount) {
    for (Row& r : rows_) {
        r.values.resize(indexCount);
        if (!r.ctrls.empty())
            r.ctrls.resize(indexCount, nullptr);
    }
}

void ArrayModel::HeaderChanged(int visibleColumn) {
    emit headerDataChanged(Qt::Horizontal, visibleColumn, visibleColumn);
}

int ArrayModel::VisibleColumnOf(int index) const {
    for (size_t i = 0; i < grid_.columns_.size(); ++i)
        if (grid_.columns_[i].index == index)
            return static_cast<int>(i);
    return -1;
}

} // namespace kit
