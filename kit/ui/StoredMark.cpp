/*
 * Switches a line edit between its marked and plain look: with `on` false the italics go and both
 * notes are emptied, so a repeated call leaves no stale mark.
 */
#include "kit/ui/StoredMark.h"

#include <QLineEdit>

namespace kit {

void MarkStored(QLineEdit& field, bool on, const QString& what) {
    QFont font = field.font();
    font.setItalic(on);
    field.setFont(font);
    const QString note =
        on ? QStringLiteral("Stored as shown: not a %1 DUVO can read. It is kept unless you replace it.")
                 .arg(what)
           : QString();
    field.setToolTip(note);
    field.setAccessibleDescription(note);
    if (on)
        field.setCursorPosition(0); // a long stored text shows from its start
}

} // namespace kit
