#pragma once

#include "kit/ui/Label.h"

#include <QString>
#include <QWidget>

// What every form does to its captioned controls: the control's name (for tests and for finding
// it), and its caption shown and read out by screen readers.
template <class W> void Caption(W& w, const char* name, const char* caption) {
    w.setObjectName(QString::fromLatin1(name));
    w.setText(QString::fromUtf8(caption));
    w.setAccessibleName(QString::fromUtf8(caption));
}

// A label and the editor it names: both named, the label's text read out as the editor's name.
inline void CaptionFor(kit::Label& label, const char* labelName, const char* text, QWidget& editor,
                       const char* editorName) {
    label.setText(QString::fromUtf8(text));
    label.setObjectName(QString::fromLatin1(labelName));
    editor.setObjectName(QString::fromLatin1(editorName));
    label.Names(editor);
}
