/*
 * Compares identifiers by their characters, case-sensitively, with equal pointers as a shortcut.
 */
#include "kit/sql/SqlId.h"

#include <cstring>

namespace kit {

bool SqlId::operator==(const SqlId& o) const {
    return name_ == o.name_ || std::strcmp(name_, o.name_) == 0;
}

} // namespace kit
