#pragma once

// The main window's form: 320 x 200 layout units, no controls.
template <class T> class WithDUVOLayout : public T {
public:
    void InitLayout() { this->SetLayoutSize(320, 200); }
};
