#pragma once

#include <QString>

class QHeaderView;
class QLineEdit;

namespace kit {
class DropList;
}

// What a user does with the keyboard and mouse, for the window tests.

// Replaces the field's text by typing it: one key event per character, carrying its text as a
// keyboard or an input method delivers it (emoji and right-to-left text included). Texts longer
// than 100 characters are pasted.
void TypeInto(QLineEdit& edit, const QString& text);
// Chooses the entry showing `text`, as a click in the open list does.
void ChooseEntry(kit::DropList& list, const QString& text);
// Clicks the heading of a column.
void ClickHeader(QHeaderView& header, int section);
