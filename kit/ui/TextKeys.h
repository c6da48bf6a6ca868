#pragma once

class QDialog;
class QKeyEvent;

namespace kit {

// The keys that leave or confirm a multi-line field, where Enter adds a line and Tab may type a
// tab: Ctrl+Enter is left to the window (which presses its default button), Ctrl+Tab and
// Ctrl+Shift+Tab move the focus on or back.
enum class TextKey { Other, Confirm, Next, Previous };
TextKey TextFieldKey(const QKeyEvent& event);

// Gives a QDialog those keys: Ctrl+Enter presses its default button, Ctrl+Tab and Ctrl+Shift+Tab
// move the focus on and back, from any of its controls (its multi-line fields leave them to it).
// Enter on a focused button that is never the default one (a list's Close) presses it too.
void KeepDialogKeys(QDialog& dialog);

} // namespace kit
