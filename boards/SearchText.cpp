/*
 * Lowers plain ASCII byte by byte and hands text with any other character to kit::FoldText. The
 * three folding functions end in the same form, so folded words can be compared with folded
 * database text as bytes. Words() folds before it looks for repeats.
 */
#include "boards/SearchText.h"

#include "kit/sql/TextFold.h"

#include <QChar>
#include <QRegularExpression>
#include <algorithm>

namespace SearchText {

std::string Fold(const QString& text) {
    // Plain ASCII, as most tags and comments are, only needs its capitals lowered.
    std::string ascii;
    ascii.reserve(static_cast<size_t>(text.size()));
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x80) {
            ascii.clear();
            break;
        }
        ascii += static_cast<char>(u >= 'A' && u <= 'Z' ? u - 'A' + 'a' : u);
    }
    // The sizes agree only if the loop reached the end. "Épée" stops at its first character and
    // leaves 0 against 4, so it goes on to FoldText; an empty text gives 0 and 0 and returns
    // empty.
    if (static_cast<qsizetype>(ascii.size()) == text.size())
        return ascii;
    return kit::FoldText(text).toStdString();
}

std::string FoldUtf8(const char* text, int size) {
    std::string out(text, static_cast<size_t>(std::max(size, 0)));
    for (char& c : out) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return Fold(QString::fromUtf8(text, size));
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

void AppendFoldedUtf8(const char* text, int size, std::string& out) {
    const size_t from = out.size();
    const size_t n = static_cast<size_t>(std::max(size, 0));
    out.append(text, n);
    for (size_t i = from; i < out.size(); ++i) {
        const char c = out[i];
        if (static_cast<unsigned char>(c) >= 0x80) {
            // The bytes already lowered are dropped and the whole piece is folded again from
            // `text`; what `out` held before `from` stays.
            out.resize(from);
            out += Fold(QString::fromUtf8(text, size));
            return;
        }
        if (c >= 'A' && c <= 'Z')
            out[i] = static_cast<char>(c - 'A' + 'a');
    }
}

std::vector<std::string> Words(const QString& typed) {
    std::vector<std::string> words;
    for (const QString& w : typed.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        std::string f = Fold(w);
        // Compared after folding, so "Epee épée" gives one word.
        if (!f.empty() && std::find(words.begin(), words.end(), f) == words.end())
            words.push_back(std::move(f));
    }
    return words;
}

} // namespace SearchText
