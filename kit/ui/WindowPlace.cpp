/*
 * Scales the layout units of forms to pixels, fits windows to their screen and keeps their places
 * in an INI file. KeepPlace() writes a window's geometry and its grids' column widths under a key;
 * RestorePlace() reads them back under the same key and passes the window to FitOnScreen(), as the
 * screen may have changed since. Both do nothing until SetPlaceFile() has named a file. Geometry
 * is that of the client area throughout, with the frame allowed for through FrameMargins().
 */
#include "kit/ui/WindowPlace.h"

#include "kit/ui/ArrayCtrl.h"
#include "kit/ui/TableView.h"

#include <QApplication>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMargins>
#include <QScreen>
#include <QSettings>
#include <QStyle>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <memory>

namespace kit {

namespace {
// The forms were drawn for a font whose character cell is 13 pixels high.
double Scale() {
    const QFontMetrics fm(QApplication::font());
    // Never below 1, so a smaller font leaves the design size as drawn. A font 16 pixels high
    // gives 16 / 13 = 1.23, so Zx(100) is 123.
    return std::max(1.0, fm.height() / 13.0);
}
} // namespace

int Zx(int units) {
    return static_cast<int>(std::lround(units * Scale()));
}

int Zy(int units) {
    return static_cast<int>(std::lround(units * Scale()));
}

namespace {

QString placeFile;

std::unique_ptr<QSettings> Settings() {
    if (placeFile.isEmpty())
        return nullptr;
    return std::make_unique<QSettings>(placeFile, QSettings::IniFormat);
}

QScreen* ScreenOf(const QWidget& window) {
    // An owned window is measured against its owner's screen, where it will open.
    if (QWidget* owner = window.parentWidget())
        return owner->window()->screen();
    QScreen* s = window.screen();
    return s ? s : QGuiApplication::primaryScreen();
}

// What the window manager adds around the client area: the real frame once shown, else a
// title bar and borders as the style draws them.
QMargins FrameMargins(const QWidget& window) {
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    // A visible window whose two rectangles are equal has no frame to measure, so the estimate
    // below is used.
    if (window.isVisible() && frame != client)
        return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                frame.bottom() - client.bottom()};
    const QStyle* style = window.style();
    const int border = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, &window);
    return {border, style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window) + border, border, border};
}

// Unnamed grids of one window share the entry "gridColumns", so a grid needs an object name of its
// own to keep its own widths.
QString GridKey(const QString& key, const QTableView& grid) {
    return key + QStringLiteral("/") +
           (grid.objectName().isEmpty() ? QStringLiteral("grid") : grid.objectName()) +
           QStringLiteral("Columns");
}

} // namespace

void SetPlaceFile(const QString& path) {
    placeFile = path;
}

QString PlaceFile() {
    return placeFile;
}

void FitOnScreen(QWidget& window, const QSize& designMinimum) {
    QScreen* screen = ScreenOf(window);
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QMargins m = FrameMargins(window);
    const QRect inside = area.marginsRemoved(m); // where the client area may lie
    const QSize room = inside.size().expandedTo(QSize(1, 1));
    // The minimum is lowered before the resize, which could not go below it. On an area of 1920 x
    // 1040 with margins 4, 34, 4, 4 the room is 1912 x 1002, so a design 1100 high gets a minimum
    // of 1002.
    if (designMinimum.isValid()) // a window laid out by a layout has the layout's minimum
        window.setMinimumSize(designMinimum.boundedTo(room));
    if (window.width() > room.width() || window.height() > room.height())
        window.resize(window.size().boundedTo(room));
    if (!window.testAttribute(Qt::WA_Moved) && !window.isVisible())
        return; // placed on showing: centred on its owner, kept on the screen by the dialog
    // Client coordinates throughout: move() would take them for the frame's and drift by a title bar.
    QRect client = window.geometry();
    // right() is the last pixel inside, hence the + 1: with inside running from 4 to 1915 and a
    // width of 800, a left edge at 1500 moves to 1116. A window wider than the room starts at
    // inside.left(), as std::max keeps the upper bound from falling below the lower one.
    client.moveLeft(std::clamp(client.left(), inside.left(),
                               std::max(inside.left(), inside.right() + 1 - client.width())));
    client.moveTop(std::clamp(client.top(), inside.top(),
                              std::max(inside.top(), inside.bottom() + 1 - client.height())));
    if (client != window.geometry())
        window.setGeometry(client);
}

void RefitWhenFramed(QWidget& window) {
    // Runs from the event loop after the show; with the window as context, the call is dropped if
    // the window is destroyed first. The invalid QSize leaves the minimum size alone.
    QTimer::singleShot(0, &window, [w = &window] {
        if (w->isVisible() && !w->isMaximized() && !w->isFullScreen())
            FitOnScreen(*w, QSize());
    });
}

QSize ScreenShare(const QWidget& window, double share) {
    QScreen* screen = ScreenOf(window);
    if (!screen)
        return window.size();
    const QSize area = screen->availableGeometry().size();
    return QSize(static_cast<int>(area.width() * share), static_cast<int>(area.height() * share));
}

bool RestorePlace(QWidget& window, const QString& key, const QSize& designMinimum) {
    const auto settings = Settings();
    if (!settings)
        return false;
    for (ArrayCtrl* grid : window.findChildren<ArrayCtrl*>()) {
        const QString widths = settings->value(GridKey(key, *grid)).toString();
        if (!widths.isEmpty() && widths.split(QLatin1Char(' ')).size() == grid->GetColumnCount())
            grid->ColumnWidths(widths);
    }
    for (TableView* view : window.findChildren<TableView*>()) {
        const QStringList widths = settings->value(GridKey(key, *view)).toString().split(QLatin1Char(' '));
        // The model must be set before the restore, and widths kept for another number of columns
        // are ignored.
        if (view->model() && widths.size() == view->model()->columnCount()) {
            std::vector<int> shares;
            for (const QString& w : widths)
                shares.push_back(w.toInt());
            view->SetColumnShares(shares);
        }
    }
    const QRect kept = settings->value(key + QStringLiteral("/geometry")).toRect();
    if (!kept.isValid())
        return false;
    // setGeometry() also marks the window as moved, so FitOnScreen() checks its position even
    // before it is shown.
    window.setGeometry(QRect(kept.topLeft(), kept.size().expandedTo(window.minimumSize())));
    FitOnScreen(window, designMinimum);
    return true;
}

void KeepPlace(const QWidget& window, const QString& key) {
    const auto settings = Settings();
    if (!settings)
        return;
    // A folder that can't be written keeps nothing; the settings file is not worth a message.
    if (!QFileInfo(QFileInfo(placeFile).absolutePath()).isWritable())
        return;
    // The values reach the file at the latest when `settings` is destroyed on return.
    settings->setValue(key + QStringLiteral("/geometry"), window.geometry());
    for (const ArrayCtrl* grid : window.findChildren<ArrayCtrl*>()) {
        QStringList widths;
        for (int i = 0; i < grid->GetColumnCount(); ++i)
            widths << QString::number(grid->horizontalHeader()->sectionSize(i));
        settings->setValue(GridKey(key, *grid), widths.join(QLatin1Char(' ')));
    }
    for (const TableView* view : window.findChildren<TableView*>()) {
        QStringList widths;
        for (int w : view->ColumnShares())
            widths << QString::number(w);
        settings->setValue(GridKey(key, *view), widths.join(QLatin1Char(' ')));
    }
}

} // namespace kit
