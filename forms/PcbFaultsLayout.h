#pragma once

#include "kit/ui/Button.h"
#include "kit/ui/SqlArray.h"
#include "kit/ui/TopWindow.h"

// The PCB faults list: 244 x 200 layout units.
template <class T> class WithPcbFaultsLayout : public T {
public:
    kit::SqlArray TAB_pcbFault;
    kit::Button BTN_Close;

    void InitLayout() {
        this->SetLayoutSize(244, 200);
        TAB_pcbFault.setObjectName(QStringLiteral("TAB_pcbFault"));
        TAB_pcbFault.setAccessibleName(QStringLiteral("PCB faults"));
        BTN_Close.setText(QStringLiteral("Close"));
        BTN_Close.setObjectName(QStringLiteral("BTN_Close"));
        BTN_Close.setAccessibleName(QStringLiteral("Close"));
        this->Place(TAB_pcbFault, 4, 8, 176, 188, kit::HAnchor::Both, kit::VAnchor::Both);
        // Kept at its height: a button stretched with the window is of no use to anyone.
        this->Place(BTN_Close, 184, 8, 56, 15, kit::HAnchor::Right, kit::VAnchor::Top);
    }
};
