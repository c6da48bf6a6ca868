#pragma once

#include <QByteArray>
#include <QDialog>
#include <QString>
#include <cstdint>
#include <vector>

namespace kit {
class Session;
}

class PictureCanvas;
class QLabel;
class QPushButton;

// "Picture": one of a strip's pictures at a time, decoded from its original bytes; the arrow keys
// go to the next and previous whatever was clicked last (the buttons never keep the focus), the
// wheel and +/- zoom with the zoom level shown, "Save as…" (Ctrl+S) writes the bytes as stored.
// It opens at most of the screen.
class PictureViewer : public QDialog {
    Q_OBJECT
public:
    struct Item {
        int64_t id;
        QString caption;
        int width;
        int height;
    };
    PictureViewer(kit::Session& session, std::vector<Item> items, int index, QWidget* parent = nullptr);
    ~PictureViewer() override;

    void ShowPicture(int index);
    int Index() const { return index_; }
    void Next() { ShowPicture(index_ + 1); }
    void Previous() { ShowPicture(index_ - 1); }
    void SaveAs();

    PictureCanvas& Canvas() const { return *canvas_; }
    QLabel& Caption() const { return *caption_; }
    QLabel& ZoomLabel() const { return *zoom_; }
    QPushButton& SaveButton() const { return *save_; }
    QPushButton& CloseButton() const { return *close_; }
    const QByteArray& Bytes() const { return bytes_; }

signals:
    // Another picture is shown: its place in the strip.
    void pictureShown(int index);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CtrlLayout();
    void ShowZoom();
    QString SuggestedName() const;

    kit::Session& session_;
    std::vector<Item> items_;
    int index_ = -1;
    QByteArray bytes_;
    PictureCanvas* canvas_;
    QLabel* caption_;
    QLabel* zoom_;
    QPushButton* save_;
    QPushButton* close_;
};
