#pragma once

#include "kit/ui/Button.h"
#include "kit/ui/SqlArray.h"
#include "kit/ui/TopWindow.h"

// The PCB types list: 244 x 200 layout units.
template <class T> class WithPcbTypesLayout : public T {
public:
    kit::SqlArray TAB_pcbType;
    kit::Button BTN_Close;

    void InitLayout() {
        this->SetLayoutSize(244, 200);
        TAB_pcbType.setObjectName(QStringLiteral("TAB_pcbType"));
        TAB_pcbType.setAccessibleName(QStringLiteral("PCB types"));
        BTN_Close.setText(QStringLiteral("Close"));
        BTN_Close.setObjectName(QStringLiteral("BTN_Close"));
        BTN_Close.setAccessibleName(QStringLiteral("Close"));
        this->Place(TAB_pcbType, 4, 8, 176, 188, kit::HAnchor::Both, kit::VAnchor::Both);
        // Kept at its height: a button stretched with the window is of no use to anyone.
        this->Place(BTN_Close, 184, 8, 56, 15, kit::HAnchor::Right, kit::VAnchor::Top);
    }
};
