#pragma once

#include "kit/ui/Button.h"
#include "kit/ui/SqlArray.h"
#include "kit/ui/TopWindow.h"

// The origins list: 512 x 300 layout units.
template <class T> class WithOriginsLayout : public T {
public:
    kit::Button BTN_Close;
    kit::SqlArray TAB_origins;

    void InitLayout() {
        this->SetLayoutSize(512, 300);
        this->Title(QStringLiteral("Origins list"));
        BTN_Close.setText(QStringLiteral("Close"));
        BTN_Close.setObjectName(QStringLiteral("BTN_Close"));
        TAB_origins.setObjectName(QStringLiteral("TAB_origins"));
        TAB_origins.setAccessibleName(QStringLiteral("Origins"));
        this->Place(TAB_origins, 4, 8, 436, 288, kit::HAnchor::Both, kit::VAnchor::Both);
        // Kept at its height: a button stretched with the window is of no use to anyone.
        this->Place(BTN_Close, 452, 8, 56, 15, kit::HAnchor::Right, kit::VAnchor::Top);
    }
};
