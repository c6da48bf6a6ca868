#include "kit/ui/WindowPlace.h"

#include "kit/ui/ArrayCtrl.h"

#include <QApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QScreen>
#include <QSettings>
#include <QStyle>
#include <QWidget>
#include <algorithm>
#include <memory>

namespace kit {

namespace {

QString placeFile;

std::unique_ptr<QSettings> Settings() {
    if (placeFile.isEmpty())
        return nullptr;
    return std::make_unique<QSettings>(placeFile, QSettings::IniFormat);
}

QScreen* ScreenOf(const QWidget& window) {
    if (QWidget* owner = window.parentWidget())
        return owner->window()->screen();
    QScreen* s = window.screen();
    return s ? s : QGuiApplication::primaryScreen();
}

// What the window manager adds around the client area: the real frame once shown, else a
// title bar and borders as the style draws them.
QSize FrameExtra(const QWidget& window) {
    const QSize real = window.frameGeometry().size() - window.geometry().size();
    if (window.isVisible() && (real.width() > 0 || real.height() > 0))
        return real;
    const QStyle* style = window.style();
    const int border = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, &window);
    return {2 * border, style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window) + 2 * border};
}

QString GridKey(const QString& key, const ArrayCtrl& grid) {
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
    const QSize extra = FrameExtra(window);
    const QSize room = (area.size() - extra).expandedTo(QSize(1, 1));
    if (designMinimum.isValid()) // a window laid out by a layout has the layout's minimum
        window.setMinimumSize(designMinimum.boundedTo(room));
    if (window.width() > room.width() || window.height() > room.height())
        window.resize(window.size().boundedTo(room));
    QRect frame(window.pos(), window.size() + extra);
    if (!window.testAttribute(Qt::WA_Moved) && !window.isVisible())
        return; // placed on showing: centred on its owner, then kept inside below
    frame.moveLeft(
        std::clamp(frame.left(), area.left(), std::max(area.left(), area.right() + 1 - frame.width())));
    frame.moveTop(
        std::clamp(frame.top(), area.top(), std::max(area.top(), area.bottom() + 1 - frame.height())));
    if (frame.topLeft() != window.pos())
        window.move(frame.topLeft());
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
    const QRect kept = settings->value(key + QStringLiteral("/geometry")).toRect();
    if (!kept.isValid())
        return false;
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
    settings->setValue(key + QStringLiteral("/geometry"), window.geometry());
    for (const ArrayCtrl* grid : window.findChildren<ArrayCtrl*>()) {
        QStringList widths;
        for (int i = 0; i < grid->GetColumnCount(); ++i)
            widths << QString::number(grid->horizontalHeader()->sectionSize(i));
        settings->setValue(GridKey(key, *grid), widths.join(QLatin1Char(' ')));
    }
}

} // namespace kit
