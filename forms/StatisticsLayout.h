/*
 * Adds a chart area and a Close button to the window type T, with the charts taking all the extra
 * room.
 */
#pragma once

#include "kit/ui/Button.h"
#include "kit/ui/TopWindow.h"

#include <QWidget>

// The statistics window's form: 800 x 560 layout units; the four charts share W_Charts.
template <class T> class WithStatisticsLayout : public T {
public:
    QWidget W_Charts;
    kit::Button BTN_Close;

    void InitLayout() {
        using kit::HAnchor;
        using kit::VAnchor;
        this->SetLayoutSize(800, 560);
        this->Title("Statistics");
        W_Charts.setObjectName("W_Charts");
        BTN_Close.setObjectName("BTN_Close");
        BTN_Close.setText("Close");
        BTN_Close.setAccessibleName("Close");
        // Ends at 534, 6 units above the button; as both follow the bottom edge, the gap stays.
        this->Place(W_Charts, 4, 4, 792, 530, HAnchor::Both, VAnchor::Both);
        this->Place(BTN_Close, 740, 540, 56, 15, HAnchor::Right, VAnchor::Bottom);
    }
};
