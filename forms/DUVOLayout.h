#pragma once

#include "kit/ui/TopWindow.h"

#include <QMenuBar>

// The main window's form: at least 480 x 300 layout units below the menus, opened at 780 x 500;
// the collection's home fills it.
template <class T> class WithDUVOLayout : public T {
public:
    void InitLayout() {
        this->SetLayoutSize(480, 300);
        this->resize(kit::Zx(900), kit::Zy(520) + this->menuBar()->sizeHint().height());
    }
};
