/*
 * Folds a text for searching by decomposing it, dropping its non-spacing marks and then folding
 * case, so É ends as e.
 */
#include "kit/sql/TextFold.h"

namespace kit {

QString FoldText(const QString& text) {
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString kept;
    kept.reserve(decomposed.size());
    for (QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing)
            kept += c;
    kept = kept.toCaseFolded();
    kept.replace(QChar(0x00DF), QLatin1String("ss"));
    return kept;
}

} // namespace kit
