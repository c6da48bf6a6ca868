#pragma once

#include "forms/Captions.h"
#include "kit/ui/Button.h"
#include "kit/ui/DocEdit.h"
#include "kit/ui/Label.h"
#include "kit/ui/LineEdit.h"
#include "kit/ui/TopWindow.h"

#include <QTextDocument>

// The origin editor: 400 x 200 layout units.
template <class T> class WithOriginLayout : public T {
public:
    kit::Label L_Name;
    kit::LineEdit LE_Name;
    kit::Label L_Origin;
    kit::LineEdit LE_Origin;
    kit::Label L_Comment;
    kit::DocEdit DE_Comment;
    kit::Button ok;
    kit::Button cancel;

    void InitLayout() {
        this->SetLayoutSize(400, 200);
        this->Title(QStringLiteral("Origin"));
        CaptionFor(L_Name, "L_Name", "Name", LE_Name, "LE_Name");
        CaptionFor(L_Origin, "L_Origin", "Origin", LE_Origin, "LE_Origin");
        CaptionFor(L_Comment, "L_Comment", "Comment", DE_Comment, "DE_Comment");
        // Shown one line high: a narrow margin keeps that line clear of the scroll bar, which
        // then appears only when the field has more lines.
        LE_Name.document()->setDocumentMargin(1);
        LE_Origin.document()->setDocumentMargin(1);
        ok.setText(QStringLiteral("OK"));
        ok.setObjectName(QStringLiteral("ok"));
        cancel.setText(QStringLiteral("Cancel"));
        cancel.setObjectName(QStringLiteral("cancel"));
        // Placed in the order Tab visits them.
        // The fields widen with the window, the comment takes the extra height, the buttons keep
        // to the bottom right.
        this->Place(L_Name, 8, 4, 392, 28, kit::HAnchor::Both, kit::VAnchor::Top);
        this->Place(LE_Name, 80, 8, 316, 19, kit::HAnchor::Both, kit::VAnchor::Top);
        this->Place(L_Origin, 8, 32, 392, 28, kit::HAnchor::Both, kit::VAnchor::Top);
        this->Place(LE_Origin, 80, 36, 316, 19, kit::HAnchor::Both, kit::VAnchor::Top);
        this->Place(L_Comment, 8, 60, 392, 116, kit::HAnchor::Both, kit::VAnchor::Both);
        this->Place(DE_Comment, 80, 64, 316, 108, kit::HAnchor::Both, kit::VAnchor::Both);
        this->Place(ok, 276, 180, 56, 15, kit::HAnchor::Right, kit::VAnchor::Bottom);
        this->Place(cancel, 340, 180, 56, 15, kit::HAnchor::Right, kit::VAnchor::Bottom);
    }
};
