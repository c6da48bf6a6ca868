#include "boards/SearchText.h"

#include <QChar>
#include <QRegularExpression>
#include <algorithm>

namespace SearchText {

std::string Fold(const QString& text) {
    // Compatibility decomposition splits accents from their letters (and "ﬁ" into "fi"); the
    // accents are then left out.
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString kept;
    kept.reserve(decomposed.size());
    for (QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing)
            kept += c;
    kept = kept.toCaseFolded();
    kept.replace(QChar(0x00DF), QLatin1String("ss"));
    return kept.toStdString();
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
