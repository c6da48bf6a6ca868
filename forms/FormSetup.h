#pragma once

#include "kit/ui/WindowPlace.h"

#include <memory>

// Builds a Designer form on its window (controls, layouts, buddies, tab order, texts through
// tr()), for a window to hold from its first member on. The form's size is the size it opens at
// with the font it was drawn for; a larger user-interface font opens it as much larger.
template <class Form, class Window> std::unique_ptr<Form> SetUpForm(Window* window) {
    auto form = std::make_unique<Form>();
    form->setupUi(window);
    window->resize(kit::Zx(window->width()), kit::Zy(window->height()));
    return form;
}
