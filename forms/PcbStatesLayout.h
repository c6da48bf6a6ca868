#pragma once

#include "kit/ui/ArrayCtrl.h"
#include "kit/ui/Button.h"
#include "kit/ui/TopWindow.h"

// The PCB states window: 424 x 200 layout units.
template <class T> class WithPcbStatesLayout : public T {
public:
    kit::Button BTN_Close;
    kit::ArrayCtrl TAB_pcbStateArray;

    void InitLayout() {
        this->SetLayoutSize(424, 200);
        this->Title(QStringLiteral("PCB State"));
        BTN_Close.setText(QStringLiteral("Close"));
        BTN_Close.setObjectName(QStringLiteral("BTN_Close"));
        TAB_pcbStateArray.setObjectName(QStringLiteral("TAB_pcbStateArray"));
        TAB_pcbStateArray.setAccessibleName(QStringLiteral("PCB states"));
        this->Place(TAB_pcbStateArray, 4, 8, 348, 188, kit::HAnchor::Both, kit::VAnchor::Both);
        // Kept at its height: a button stretched with the window is of no use to anyone.
        this->Place(BTN_Close, 364, 12, 56, 15, kit::HAnchor::Right, kit::VAnchor::Top);
    }
};
