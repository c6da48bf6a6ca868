#pragma once

#include "forms/Captions.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/LineEdit.h"
#include "kit/ui/TopWindow.h"

#include <QTextDocument>

// The location editor: 400 x 56 layout units.
template <class T> class WithLocationLayout : public T {
public:
    kit::Label L_Label;
    kit::LineEdit LE_Label;
    kit::Button ok;
    kit::Button cancel;

    void InitLayout() {
        this->SetLayoutSize(400, 56);
        this->Title(QStringLiteral("Location"));
        CaptionFor(L_Label, "L_Label", "Location", LE_Label, "LE_Label");
        // Shown one line high: a narrow margin keeps that line clear of the scroll bar, which
        // then appears only when the label has more lines.
        LE_Label.document()->setDocumentMargin(1);
        ok.setText(QStringLiteral("OK"));
        ok.setObjectName(QStringLiteral("ok"));
        cancel.setText(QStringLiteral("Cancel"));
        cancel.setObjectName(QStringLiteral("cancel"));
        // The label widens and deepens with the window; the buttons keep to the bottom right.
        this->Place(L_Label, 8, 4, 392, 28, kit::HAnchor::Both, kit::VAnchor::Both);
        this->Place(LE_Label, 80, 8, 316, 19, kit::HAnchor::Both, kit::VAnchor::Both);
        this->Place(ok, 276, 36, 56, 15, kit::HAnchor::Right, kit::VAnchor::Bottom);
        this->Place(cancel, 340, 36, 56, 15, kit::HAnchor::Right, kit::VAnchor::Bottom);
    }
};
