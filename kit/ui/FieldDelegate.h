#pragma once

#include <QStyledItemDelegate>
#include <functional>

namespace kit {

// Edits a cell with one of DUVO's value fields (a kit::DataCtrl: EditString, DropList, …) made by
// `make` for each edit: the field gets the cell's value (Qt::EditRole, a kit::Value) and gives
// its own back. Enter confirms and Escape cancels at once (the view gets SubmitModelCache or
// RevertModelCache), Tab goes on along the window's focus chain.
class FieldDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using Maker = std::function<QWidget*(QWidget* parent)>;
    FieldDelegate(Maker make, QObject* parent);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
    // The editor goes once its events are done; its name goes at once, so that the next edit's
    // editor is the one found by it.
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Maker make_;
};

} // namespace kit
