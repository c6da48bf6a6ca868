#pragma once

#include "kit/sql/Value.h"

namespace kit {

// Turns a cell's value into what is shown, and back.
class Convert {
public:
    virtual ~Convert() = default;
    virtual Value Format(const Value& v) const { return v; }
    virtual Value Scan(const Value& text) const { return text; }
};

} // namespace kit
