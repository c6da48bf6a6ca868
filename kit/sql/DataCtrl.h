#pragma once

#include "kit/sql/Value.h"

#include <functional>

namespace kit {

// What a control that holds a value offers to the record binding and the grid's editors.
// An empty control gives a null value. Accept() tells whether the current content is valid
// (an unreadable date, say); Error() is the message for the user when it is not.
class DataCtrl {
public:
    virtual ~DataCtrl() = default;
    virtual Value GetData() const = 0;
    virtual void SetData(const Value& v) = 0;
    virtual bool Accept() const { return true; }
    virtual QString Error() const { return {}; }

    // Set by a container that holds the value too (a grid cell): called when the user has changed
    // the value, before the control's own action runs, so that the container is up to date first.
    std::function<void()> WhenChanged;
};

} // namespace kit
