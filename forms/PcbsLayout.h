#pragma once

#include "kit/ui/ArrayCtrl.h"
#include "kit/ui/Button.h"
#include "kit/ui/DropList.h"
#include "kit/ui/EditString.h"
#include "kit/ui/Label.h"
#include "kit/ui/LabelBox.h"
#include "kit/ui/TopWindow.h"

// The PCB list's form: 816 x 368 layout units.
template <class T> class WithPcbsLayout : public T {
public:
    kit::Button BTN_Close;
    kit::Button BTN_Export;
    kit::Button BTN_Print;
    kit::EditString ES_Search;
    kit::ArrayCtrl TAB_pcbs;
    kit::Label L_Count;
    kit::LabelBox L_Filters;
    kit::Label L_State;
    kit::DropList DL_State;
    kit::LabelBox L_Faults;

    void InitLayout() {
        using kit::HAnchor;
        using kit::VAnchor;
        this->SetLayoutSize(816, 368);
        BTN_Close.setObjectName("BTN_Close");
        BTN_Close.setText("Close");
        BTN_Export.setObjectName("BTN_Export");
        BTN_Export.setText("Export…");
        BTN_Print.setObjectName("BTN_Print");
        BTN_Print.setText("Print list…");
        ES_Search.setObjectName("ES_Search");
        ES_Search.setAccessibleName("Search");
        ES_Search.setPlaceholderText("Search boards and repair logs");
        ES_Search.setClearButtonEnabled(true);
        TAB_pcbs.setObjectName("TAB_pcbs");
        TAB_pcbs.setAccessibleName("Pcbs");
        L_Count.setObjectName("L_Count");
        L_Filters.setObjectName("L_Filters");
        L_Filters.setTitle("Filters");
        L_State.setObjectName("L_State");
        L_State.setText("State");
        DL_State.setObjectName("DL_State");
        L_Faults.setObjectName("L_Faults");
        L_Faults.setTitle("Fault(s)");
        // Frames and captions first, so that what they enclose lies above them. The search field,
        // the list and the count of listed boards under it grow with the window; the filters and
        // the buttons follow its right edge, the frames its height.
        this->Place(L_Filters, 584, 44, 228, 184, HAnchor::Right, VAnchor::Both);
        this->Place(L_State, 592, 60, 216, 28, HAnchor::Right, VAnchor::Top);
        this->Place(L_Faults, 588, 96, 136, 128, HAnchor::Right, VAnchor::Both);
        this->Place(BTN_Close, 752, 8, 56, 15, HAnchor::Right, VAnchor::Top);
        this->Place(BTN_Export, 692, 8, 56, 15, HAnchor::Right, VAnchor::Top);
        this->Place(BTN_Print, 620, 8, 68, 15, HAnchor::Right, VAnchor::Top);
        this->Place(ES_Search, 4, 8, 572, 19, HAnchor::Both, VAnchor::Top);
        this->Place(TAB_pcbs, 4, 31, 572, 313, HAnchor::Both, VAnchor::Both);
        this->Place(L_Count, 4, 345, 572, 18, HAnchor::Both, VAnchor::Bottom); // room for descenders
        this->Place(DL_State, 632, 64, 172, 19, HAnchor::Right, VAnchor::Top);
        L_State.Names(DL_State);
    }
};
