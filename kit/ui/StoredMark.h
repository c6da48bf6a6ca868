#pragma once

#include <QString>

class QLineEdit;

namespace kit {

// Marks a field that shows a stored value as it is stored because it can't be read as `what`
// ("date"): in italics, with a tooltip and an accessible description saying it is kept as it is.
void MarkStored(QLineEdit& field, bool on, const QString& what);

} // namespace kit
