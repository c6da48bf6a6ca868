/*
 * Adds a games table and a Close button to the window class T, which must supply SetLayoutSize()
 * and Place().
 */
#pragma once

#include "kit/ui/Button.h"
#include "kit/ui/SqlArray.h"
#include "kit/ui/TopWindow.h"

// The games list: 632 x 404 layout units.
template <class T> class WithGamesLayout : public T {
public:
    kit::SqlArray TAB_game;
    kit::Button BTN_Close;

    void InitLayout() {
        this->SetLayoutSize(632, 404);
        TAB_game.setObjectName(QStringLiteral("TAB_game"));
        TAB_game.setAccessibleName(QStringLiteral("Games"));
        BTN_Close.setText(QStringLiteral("Close"));
        BTN_Close.setObjectName(QStringLiteral("BTN_Close"));
        BTN_Close.setAccessibleName(QStringLiteral("Close"));
        // The table ends at 564 and the button starts at 572; extra width goes to the table, so
        // the gap of 8 stays.
        this->Place(TAB_game, 4, 8, 560, 392, kit::HAnchor::Both, kit::VAnchor::Both);
        this->Place(BTN_Close, 572, 8, 56, 15, kit::HAnchor::Right, kit::VAnchor::Top);
    }
};
