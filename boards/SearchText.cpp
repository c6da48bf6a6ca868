#include "boards/SearchText.h"

#include "kit/sql/TextFold.h"

#include <QChar>
#include <QRegularExpression>
#include <algorithm>

namespace SearchText {

std::string Fold(const QString& text) {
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

std::vector<std::string> Words(const QString& typed) {
    std::vector<std::string> words;
    for (const QString& w : typed.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        std::string f = Fold(w);
        if (!f.empty() && std::find(words.begin(), words.end(), f) == words.end())
            words.push_back(std::move(f));
    }
    return words;
}

} // namespace SearchText
