/*
 * Serves the board list to a view out of two vectors: one gives the place in PcbRows for each
 * shown row, the other the kind of text for each column. A cell request looks up both and asks
 * PcbColumns or PcbRows for the answer, so no cell content is kept here. Rows hold places and not
 * IDs, which means SetBoards() has to run again once a reload has given the places in PcbRows a
 * new meaning. Each change to either vector sits between the matching model signals, because views
 * and persistent indexes go wrong when rows move unannounced.
 */
#include "boards/PcbListModel.h"

#include "boards/PcbRows.h"
#include "kit/ui/Colors.h"

#include <QBrush>

PcbListModel::PcbListModel(const PcbRows& rows, QObject* parent) : QAbstractTableModel(parent), rows_(rows) {}

PcbListModel::~PcbListModel() = default;

int PcbListModel::rowCount(const QModelIndex& parent) const {
    // A table's cells have no children, so a valid parent gets 0; otherwise a view could take each
    // cell for the root of another table.
    return parent.isValid() ? 0 : static_cast<int>(boards_.size());
}

int PcbListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QString PcbListModel::Text(int row, int column) const {
    return PcbColumns::Text(rows_, BoardAt(row), columns_[static_cast<size_t>(column)]);
}

QVariant PcbListModel::data(const QModelIndex& index, int role) const {
    // Turns away an index that is invalid, out of range or from another model; the lookups below
    // do not check their bounds themselves.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const int row = index.row();
    const int board = BoardAt(row);
    const PcbColumns::Kind kind = columns_[static_cast<size_t>(index.column())];
    switch (role) {
    case Qt::DisplayRole: {
        // A cell shows one line: handing a huge text to the painter only makes every repaint
        // crawl while it elides. The text stays whole for sorting and the readers.
        constexpr int Shown = 1000;
        const QString text = PcbColumns::Text(rows_, board, kind);
        // A text of exactly 1000 characters passes whole; one of 1001 loses its last character,
        // and no mark is added for the cut.
        return text.size() > Shown ? QVariant(text.left(Shown)) : QVariant(text);
    }
    case WholeTextRole:
        return PcbColumns::Text(rows_, board, kind);
    case Qt::EditRole:
        return QVariant::fromValue(PcbColumns::Cell(rows_, board, kind));
    case Qt::AccessibleTextRole: {
        // Read as the eye sees it: the game, then the state its colours stand for.
        const QString text = PcbColumns::Text(rows_, board, kind);
        const QString& state = rows_.StateLabel(board);
        // Text "A - B" in state "Waiting" is read out as "A - B, Waiting"; the other columns carry
        // no colour and get their text alone.
        return kind == PcbColumns::Game && !state.isEmpty() ? text + QStringLiteral(", ") + state : text;
    }
    case Qt::ToolTipRole: {
        const QString tip = toolTip ? toolTip(row, index.column()) : QString();
        return tip.isEmpty() ? QVariant() : QVariant(tip);
    }
    case Qt::ForegroundRole:
    case Qt::BackgroundRole: {
        if (kind != PcbColumns::Game)
            return {};
        const kit::AttrText cell = rows_.GameCell(board);
        const int color = role == Qt::ForegroundRole ? cell.ink : cell.paper;
        // No colour: the grid's own.
        return kit::IsColor(color) ? QVariant(QBrush(kit::ToQColor(color))) : QVariant();
    }
    case IdRole:
        return QVariant::fromValue<qlonglong>(rows_.At(board).id);
    case StateRole:
        return rows_.StateLabel(board);
    default:
        return {};
    }
}

QVariant PcbListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return PcbColumns::Title(columns_[static_cast<size_t>(section)]);
    return {};
}

Qt::ItemFlags PcbListModel::flags(const QModelIndex& index) const {
    // Cells are never editable, so the value under the edit role is only read and no editor opens
    // on it.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

int PcbListModel::AddColumn(PcbColumns::Kind kind) {
    const int column = columnCount();
    // The new column goes last, so its index is the old count; it has to be announced before
    // columns_ grows.
    beginInsertColumns({}, column, column);
    columns_.push_back(kind);
    endInsertColumns();
    return column;
}

int PcbListModel::ColumnOf(PcbColumns::Kind kind) const {
    for (size_t c = 0; c < columns_.size(); ++c)
        if (columns_[c] == kind)
            return static_cast<int>(c);
    return -1;
}

void PcbListModel::SetBoards(std::vector<int> boards) {
    // A reset makes views drop their selection and current row; Reorder() is the way to keep them
    // when only the order changes.
    beginResetModel();
    boards_ = std::move(boards);
    endResetModel();
}

int64_t PcbListModel::IdAt(int row) const {
    return rows_.At(BoardAt(row)).id;
}

int PcbListModel::RowOf(int64_t id) const {
    // Two steps: the ID to a place in PcbRows, then a linear search for that place. A board that
    // is loaded but filtered out of the list passes the first and still gives -1.
    const int board = rows_.IndexOf(id);
    if (board < 0)
        return -1;
    for (size_t r = 0; r < boards_.size(); ++r)
        if (boards_[r] == board)
            return static_cast<int>(r);
    return -1;
}

// `order` has to name each row exactly once. With {2, 0, 1}, new row 0 shows old row 2, and rowOf
// becomes {1, 2, 0}: old row 0 is now row 1.
void PcbListModel::Reorder(const std::vector<int>& order) {
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<int> moved(order.size());
    std::vector<int> rowOf(order.size()); // old row -> new row
    for (size_t i = 0; i < order.size(); ++i) {
        moved[i] = boards_[static_cast<size_t>(order[i])];
        rowOf[static_cast<size_t>(order[i])] = static_cast<int>(i);
    }
    boards_ = std::move(moved);
    // Read only after layoutAboutToBeChanged, since views may create persistent indexes for their
    // selection in answer to that signal.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& i : before)
        after << index(rowOf[static_cast<size_t>(i.row())], i.column());
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void PcbListModel::RemoveRow(int row) {
    // Takes -1 from RowOf() without harm. Only the shown row goes; the board in PcbRows is
    // untouched.
    if (row < 0 || row >= rowCount())
        return;
    beginRemoveRows({}, row, row);
    boards_.erase(boards_.begin() + row);
    endRemoveRows();
}

void PcbListModel::BoardChanged(int row) {
    if (row >= 0 && row < rowCount())
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}
