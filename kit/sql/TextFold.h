#pragma once

#include <QString>

namespace kit {

// A text as searches compare it: accents left out (compatibility decomposition, so "ﬁ" is "fi"),
// case folded, "ß" as "ss". "Écran" and "ecran" fold alike.
QString FoldText(const QString& text);

} // namespace kit
