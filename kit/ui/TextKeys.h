#pragma once

class QKeyEvent;

namespace kit {

// The keys that leave or confirm a multi-line field, where Enter adds a line and Tab may type a
// tab: Ctrl+Enter is left to the window (which presses its default button), Ctrl+Tab and
// Ctrl+Shift+Tab move the focus on or back.
enum class TextKey { Other, Confirm, Next, Previous };
TextKey TextFieldKey(const QKeyEvent& event);

} // namespace kit
