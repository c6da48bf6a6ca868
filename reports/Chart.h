#pragma once

#include <QColor>
#include <QDate>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <vector>

class QPainter;

// One chart of the statistics, laid out for whatever size it is drawn at: on screen, in a
// picture or on a page. Bars run across, each with its name at its left and its value beside
// its end; names wrap by words and, only when even two lines can't hold one, are shortened by
// words with the whole name in the tool tip. A chart over months names every month, or every
// second, third... as the width allows. Without figures it says why in words.
class Chart : public QWidget {
    Q_OBJECT
public:
    struct Bar {
        QString name;
        int value = 0;
        QColor color;
    };
    struct Month {
        QDate month; // its first day
        int value = 0;
    };
    // A text as laid out: what is shown (lines joined by '\n') and the whole text it stands for.
    struct Text {
        QString shown, whole;
        QRectF rect;
        int flags = 0;
        bool bold = false;
        QColor color;
    };

    explicit Chart(QWidget* parent = nullptr);
    ~Chart() override;

    void SetTitle(const QString& title);
    QString Title() const { return title_; }
    // Shows bars; `valueTitle` names what the values count, under the scale.
    void SetBars(std::vector<Bar> bars, const QString& valueTitle = {});
    // Shows a line over months; `valueTitle` names what is counted, above the scale.
    void SetMonths(std::vector<Month> months, const QString& valueTitle = {});
    // Shows only `message` under the title ("No boards yet", "Reading…").
    void SetMessage(const QString& message);
    const std::vector<Bar>& Bars() const { return bars_; }
    const std::vector<Month>& Months() const { return months_; }
    QString Message() const { return message_; }

    // Every text of the chart laid out at `size` (logical pixels).
    std::vector<Text> Texts(QSizeF size) const;
    std::vector<Text> Texts() const { return Texts(size()); }
    // The chart drawn at `size` in logical pixels, `ratio` device pixels each.
    QImage Render(QSize size, qreal ratio) const;
    void Paint(QPainter& p, QSizeF size) const;
    // The height the chart needs at `width` for none of its texts to be cut.
    int HeightFor(int width) const;
    // The bar at a point, or -1.
    int BarAt(QPointF at) const;
    int CurrentBar() const { return current_; }

signals:
    // A bar clicked, or Enter on the bar chosen with the arrow keys.
    void barChosen(int bar);
    // The context menu, asked for at `globalPos` by the mouse or by the keyboard.
    void menuRequested(const QPoint& globalPos, bool fromKeyboard);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool event(QEvent* event) override;

private:
    struct Layout;
    Layout Lay(QSizeF size) const;
    QFont TextFont(bool bold = false) const;

    QString title_, valueTitle_, message_;
    std::vector<Bar> bars_;
    std::vector<Month> months_;
    int current_ = -1; // the bar chosen from the keyboard
};
