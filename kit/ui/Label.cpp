/*
 * Places a caption's text and links the caption to the control it names.
 */
#include "kit/ui/Label.h"

#include "kit/ui/TopWindow.h"

namespace kit {

Label::Label(QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setContentsMargins(0, Zy(6), 0, 0);
}

void Label::Names(QWidget& buddy) {
    setBuddy(&buddy);
    // Takes the caption as it stands, so set the text first: "&Game" gives "Game".
    buddy.setAccessibleName(text().remove(QLatin1Char('&')));
}

} // namespace kit
