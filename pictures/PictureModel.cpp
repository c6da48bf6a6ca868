/*
 * Offers thumbnails and captions to a view as a flat list, drawing each cell's icon when it is
 * first asked for. icons_ runs parallel to pictures_, and a null image there means not drawn yet,
 * so both must change together. A caption edit passes through WhenCaption before the model takes
 * it.
 */
#include "pictures/PictureModel.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>

PictureModel::PictureModel(QObject* parent) : QAbstractListModel(parent) {}

void PictureModel::SetPictures(std::vector<PictureThumb> pictures) {
    beginResetModel();
    pictures_ = std::move(pictures);
    icons_.assign(pictures_.size(), QImage());
    endResetModel();
}

void PictureModel::Append(PictureThumb picture) {
    const int row = Count();
    beginInsertRows({}, row, row);
    pictures_.push_back(std::move(picture));
    icons_.emplace_back();
    endInsertRows();
}

// Icons are drawn for one side length, so the old ones are dropped and made again on demand.
void PictureModel::SetCellSize(int side, QSize cell) {
    side_ = side;
    cell_ = cell;
    for (QImage& icon : icons_)
        icon = QImage();
}

int PictureModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Count();
}

// Fills the cache although const. The reference stays valid because nothing here resizes icons_.
QImage PictureModel::Icon(int row) const {
    QImage& icon = icons_[static_cast<size_t>(row)];
    if (!icon.isNull())
        return icon;
    QByteArray bytes = pictures_[static_cast<size_t>(row)].thumb;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    // Only shrinks: with a side of 96, a 256 x 192 thumbnail is read at 96 x 72 and drawn 12
    // pixels down, while a smaller one keeps its size.
    if (size.isValid() && (size.width() > side_ || size.height() > side_))
        reader.setScaledSize(size.scaled(side_, side_, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    const QImage thumb = reader.read();
    // Every cell the same size, the thumbnail centred in it, so that the strip lines up.
    icon = QImage(side_, side_, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    // An unreadable thumbnail gets a framed question mark, cached like any icon so that decoding
    // isn't tried at every paint. The frame is one pixel smaller because drawRect() draws its
    // right and bottom edges just outside the rectangle.
    if (thumb.isNull()) {
        p.setPen(Qt::gray);
        p.drawRect(icon.rect().adjusted(0, 0, -1, -1));
        p.drawText(icon.rect(), Qt::AlignCenter, QStringLiteral("?"));
    } else {
        p.drawImage((side_ - thumb.width()) / 2, (side_ - thumb.height()) / 2, thumb);
    }
    return icon;
}

QVariant PictureModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= Count())
        return {};
    const PictureThumb& p = At(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return p.caption;
    case Qt::DecorationRole:
        return Icon(index.row());
    case Qt::SizeHintRole:
        return cell_;
    case Qt::ToolTipRole:
        return (p.caption.isEmpty() ? QString() : p.caption + QLatin1Char('\n')) +
               QStringLiteral("%1 × %2 pixels").arg(p.width).arg(p.height);
    case Qt::AccessibleTextRole:
        return p.caption.isEmpty() ? QStringLiteral("Picture %1").arg(index.row() + 1) : p.caption;
    default:
        return {};
    }
}

bool PictureModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid() || index.row() >= Count())
        return false;
    PictureThumb& p = pictures_[static_cast<size_t>(index.row())];
    // Without the spaces a paste may bring around it.
    const QString caption = value.toString().trimmed();
    // An unchanged caption ends here, so WhenCaption isn't called for it.
    if (caption == p.caption)
        return false;
    // Asked before the model changes, so a refusal leaves the old caption in place; with no
    // callback set, the edit is accepted.
    if (WhenCaption && !WhenCaption(p.id, caption))
        return false;
    p.caption = caption;
    // Names no roles, which tells views that all may have changed: the tooltip and accessible text
    // use the caption too.
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags PictureModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
}
