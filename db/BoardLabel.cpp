#include "db/BoardLabel.h"

namespace BoardLabel {

namespace {
const QString Prefix = QStringLiteral("DUVO-PCB-");
} // namespace

QString Code(int64_t pcbId) {
    return Prefix + QString::number(pcbId);
}

int64_t Parse(const QString& text) {
    const QString t = text.trimmed();
    if (!t.startsWith(Prefix, Qt::CaseInsensitive))
        return 0;
    const QString digits = t.mid(Prefix.size());
    // Plain ASCII digits only: no sign, no space, no other script's digits, nothing after them.
    if (digits.isEmpty() || digits.size() > 18)
        return 0;
    for (QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
    const int64_t id = digits.toLongLong();
    return id > 0 ? id : 0;
}

} // namespace BoardLabel
