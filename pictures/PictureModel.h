#pragma once

#include "pictures/PictureStore.h"

#include <QAbstractListModel>
#include <QImage>
#include <functional>
#include <vector>

// The pictures of one strip: a thumbnail and an editable caption each. A thumbnail is decoded
// when it is first drawn, so that opening an editor decodes only what shows.
class PictureModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit PictureModel(QObject* parent = nullptr);

    // Writes a changed caption; false keeps the one shown.
    std::function<bool(int64_t id, const QString& caption)> WhenCaption;

    void SetPictures(std::vector<PictureThumb> pictures);
    void Append(PictureThumb picture);
    // Thumbnails fit a square of `side`; every item takes `cell`, which the view's layout asks
    // for without decoding anything.
    void SetCellSize(int side, QSize cell);
    const PictureThumb& At(int row) const { return pictures_[static_cast<size_t>(row)]; }
    int Count() const { return static_cast<int>(pictures_.size()); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QImage Icon(int row) const;

    std::vector<PictureThumb> pictures_;
    mutable std::vector<QImage> icons_; // decoded on first use
    int side_ = 64;
    QSize cell_{96, 96};
};
