/*
 * Adds the controls of a label-printing window to whatever window type T it is given, so T must
 * supply SetLayoutSize, Title and Place. InitLayout sets the size and fixed texts, then places the
 * controls and ties two captions to their fields. O_All and L_Count get no text here, and
 * W_Preview is left as a plain empty widget.
 */
#pragma once

#include "kit/ui/Button.h"
#include "kit/ui/DropList.h"
#include "kit/ui/Label.h"
#include "kit/ui/Option.h"
#include "kit/ui/TopWindow.h"

#include <QSpinBox>
#include <QWidget>

// The labels' preview: 800 x 500 layout units; the choices on the left, the pages in W_Preview.
template <class T> class WithLabelPreviewLayout : public T {
public:
    kit::Label L_Sheet;
    kit::DropList DL_Sheet;
    kit::Label L_Start;
    QSpinBox SP_Start;
    kit::Option O_All;
    kit::Label L_Count;
    QWidget W_Preview;
    kit::Button BTN_Print;
    kit::Button BTN_Pdf;
    kit::Button BTN_Close;

    void InitLayout() {
        using kit::HAnchor;
        using kit::VAnchor;
        this->SetLayoutSize(800, 500);
        this->Title("Labels");
        L_Sheet.setObjectName("L_Sheet");
        // The ampersands mark the shortcut letters S, T, P and D; a new caption needs a letter not
        // yet taken.
        L_Sheet.setText("&Sheet");
        DL_Sheet.setObjectName("DL_Sheet");
        L_Start.setObjectName("L_Start");
        L_Start.setText("S&tart at label");
        SP_Start.setObjectName("SP_Start");
        O_All.setObjectName("O_All");
        L_Count.setObjectName("L_Count");
        L_Count.setWordWrap(true);
        W_Preview.setObjectName("W_Preview");
        BTN_Print.setObjectName("BTN_Print");
        BTN_Print.setText("&Print…");
        BTN_Pdf.setObjectName("BTN_Pdf");
        BTN_Pdf.setText("Save as P&DF…");
        BTN_Close.setObjectName("BTN_Close");
        BTN_Close.setText("Close");
        this->Place(L_Sheet, 8, 4, 216, 16);
        this->Place(DL_Sheet, 8, 22, 216, 19);
        this->Place(L_Start, 8, 50, 120, 19);
        this->Place(SP_Start, 152, 50, 72, 19);
        this->Place(O_All, 8, 78, 216, 19);
        this->Place(L_Count, 8, 104, 216, 40);
        this->Place(BTN_Print, 8, 156, 96, 19);
        this->Place(BTN_Pdf, 8, 180, 96, 19);
        this->Place(BTN_Close, 168, 476, 56, 19, HAnchor::Left, VAnchor::Bottom);
        // The preview takes all extra room: 232 + 564 = 796 leaves 4 units at the right, and 4 +
        // 492 = 496 leaves 4 below.
        this->Place(W_Preview, 232, 4, 564, 492, HAnchor::Both, VAnchor::Both);
        L_Sheet.Names(DL_Sheet);
        L_Start.Names(SP_Start);
    }
};
