#pragma once

#include <QString>
#include <string>
#include <vector>

// Texts as the search compares them: case folded and without accents ("Épée" and "epee" are
// one), in UTF-8. A word typed is found inside a folded text as it is: "%", "_" or "'" are
// characters like any other.
namespace SearchText {

std::string Fold(const QString& text);
// The same from UTF-8 as the database gives it; plain ASCII is folded without leaving UTF-8.
std::string FoldUtf8(const char* text, int size);
// The same, appended to `out` (no string of its own for each of a million comments).
void AppendFoldedUtf8(const char* text, int size, std::string& out);
// The words of a search field, each folded, in the order typed, without repeats.
std::vector<std::string> Words(const QString& typed);

} // namespace SearchText
