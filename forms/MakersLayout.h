#pragma once

#include "kit/ui/Button.h"
#include "kit/ui/SqlArray.h"
#include "kit/ui/TopWindow.h"

// The makers list: 276 x 216 layout units.
template <class T> class WithMakersLayout : public T {
public:
    kit::SqlArray TAB_maker;
    kit::Button BTN_Close;

    void InitLayout() {
        this->SetLayoutSize(276, 216);
        TAB_maker.setObjectName(QStringLiteral("TAB_maker"));
        TAB_maker.setAccessibleName(QStringLiteral("Makers"));
        BTN_Close.setText(QStringLiteral("Close"));
        BTN_Close.setObjectName(QStringLiteral("BTN_Close"));
        BTN_Close.setAccessibleName(QStringLiteral("Close"));
        this->Place(TAB_maker, 4, 8, 204, 204, kit::HAnchor::Both, kit::VAnchor::Both);
        // The grid keeps a 68-unit right margin for the button, so the button follows the right edge.
        this->Place(BTN_Close, 212, 12, 56, 15, kit::HAnchor::Right, kit::VAnchor::Top);
    }
};
