#pragma once

#include "kit/ui/Button.h"
#include "kit/ui/SqlArray.h"
#include "kit/ui/TopWindow.h"

// A list of bare labels (PCB types, PCB faults): 244 x 200 layout units.
template <class T> class WithLabelsLayout : public T {
public:
    kit::SqlArray TAB_labels;
    kit::Button BTN_Close;

    // The grid is named after its table ("TAB_pcbType"), for tests and screen readers alike.
    void InitLayout(const QString& gridName, const QString& gridCaption) {
        this->SetLayoutSize(244, 200);
        TAB_labels.setObjectName(gridName);
        TAB_labels.setAccessibleName(gridCaption);
        BTN_Close.setText(QStringLiteral("Close"));
        BTN_Close.setObjectName(QStringLiteral("BTN_Close"));
        BTN_Close.setAccessibleName(QStringLiteral("Close"));
        this->Place(TAB_labels, 4, 8, 176, 188, kit::HAnchor::Both, kit::VAnchor::Both);
        // Kept at its height: a button stretched with the window is of no use to anyone.
        this->Place(BTN_Close, 184, 8, 56, 15, kit::HAnchor::Right, kit::VAnchor::Top);
    }
};
