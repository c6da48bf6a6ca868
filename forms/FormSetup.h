#pragma once

#include <memory>

// Builds a Designer form on its window (controls, layouts, buddies, tab order, texts through
// tr()), for a window to hold from its first member on.
template <class Form, class Window> std::unique_ptr<Form> SetUpForm(Window* window) {
    auto form = std::make_unique<Form>();
    form->setupUi(window);
    return form;
}
