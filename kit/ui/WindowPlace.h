#pragma once

#include <QSize>
#include <QString>

class QWidget;

namespace kit {

// Layout units at the design size, scaled with the user-interface font.
int Zx(int units);
int Zy(int units);

// Where windows open and what of them is kept between runs: each window's size and position and
// each grid's column widths, in an INI file chosen by the program (beside its database, so that
// a portable folder stays portable). Without a file, or when it can't be written, nothing is kept
// and nothing complains.
void SetPlaceFile(const QString& path);
QString PlaceFile();

// Makes `window` fit the available area of its screen, frame included: no larger than that area
// (its minimum size lowered to it when the design is larger) and inside it.
void FitOnScreen(QWidget& window, const QSize& designMinimum);

// Once the window manager has put its frame around a window just shown, fits it again with that
// frame: a frame larger than guessed (another scale, another desktop) would leave its edge off
// the screen.
void RefitWhenFramed(QWidget& window);

// `share` (0..1) of the available area of the window's screen: the size a window that shows
// much (a picture, charts) opens at.
QSize ScreenShare(const QWidget& window, double share);

// Puts back the size and position kept under `key`, fitted to the current screen; false when
// nothing was kept. Column widths of the window's grids come back too.
bool RestorePlace(QWidget& window, const QString& key, const QSize& designMinimum);
void KeepPlace(const QWidget& window, const QString& key);

} // namespace kit
