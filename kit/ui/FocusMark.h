#pragma once

class QApplication;

namespace kit {

// Draws a clear frame in the highlight colour around the control that has the keyboard focus
// when the style's own mark is faint or missing: drop lists, text fields, grids and trees. Once
// for the application; every window gets it.
void ShowFocusMarks(QApplication& app);

} // namespace kit
