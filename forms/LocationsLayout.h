#pragma once

#include "kit/ui/Button.h"
#include "kit/ui/SqlArray.h"
#include "kit/ui/TopWindow.h"

// The locations list: 516 x 200 layout units.
template <class T> class WithLocationsLayout : public T {
public:
    kit::Button BTN_Close;
    kit::SqlArray TAB_locations;

    void InitLayout() {
        this->SetLayoutSize(516, 200);
        this->Title(QStringLiteral("Locations list"));
        BTN_Close.setText(QStringLiteral("Close"));
        BTN_Close.setObjectName(QStringLiteral("BTN_Close"));
        TAB_locations.setObjectName(QStringLiteral("TAB_locations"));
        TAB_locations.setAccessibleName(QStringLiteral("Locations"));
        this->Place(TAB_locations, 4, 8, 436, 188, kit::HAnchor::Both, kit::VAnchor::Both);
        // Kept at its height: a button stretched with the window is of no use to anyone.
        this->Place(BTN_Close, 452, 8, 56, 15, kit::HAnchor::Right, kit::VAnchor::Top);
    }
};
