/*
 * Hands the parent to QCheckBox and leaves the box unticked at first.
 */
#include "kit/ui/Option.h"

namespace kit {

Option::Option(QWidget* parent) : QCheckBox(parent) {}

} // namespace kit
