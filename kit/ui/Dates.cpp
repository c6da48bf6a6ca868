/*
 * Formats dates by a pattern and reads typed ones by an order of day, month and year. Both
 * settings are variables shared by all callers, and neither follows from the other: text from
 * FormatDate() reads back only if the scan order matches the pattern. The date-and-time functions
 * build on the date ones and add a fixed time form.
 */
#include "kit/ui/Dates.h"

#include <QRegularExpression>

namespace kit {

namespace {
// With this default, 5 March 2024 is shown as "03/05/2024".
QString dateFormat = QStringLiteral("%2:02d/%3:02d/%1:4d");
QString scanOrder = QStringLiteral("mdy");

QString Field(int value, const QString& format) {
    // format is like "02d" or "4d": a width, padded with zeros when it starts with 0.
    QString s = format;
    // "02d" becomes "02", which gives width 2 and zero padding, so 7 is shown as "07". An empty
    // format gives width 0, the bare number.
    s.chop(s.endsWith(QLatin1Char('d')) ? 1 : 0);
    const QChar pad = s.startsWith(QLatin1Char('0')) ? QLatin1Char('0') : QLatin1Char(' ');
    return QStringLiteral("%1").arg(value, s.toInt(), 10, pad);
}
} // namespace

void SetDateFormat(const QString& format) {
    dateFormat = format;
}

void SetDateScan(const QString& order) {
    // The order is not checked here; with an unusable one, ScanDate() refuses every text.
    scanOrder = order.toLower();
}

QString DateFormatText() {
    return dateFormat;
}

QString DateScanOrder() {
    return scanOrder;
}

QString DatePattern() {
    static const QRegularExpression field(QStringLiteral("%([123])(?::[0-9]*d)?"));
    QString out = dateFormat;
    // Fields first become neutral marks, then letters: "%3:02d/%2:02d/%1:4d" turns into
    // "<3>/<2>/<1>" and then "DD/MM/YYYY".
    out.replace(field, QStringLiteral("<\\1>"));
    return out.replace(QStringLiteral("<1>"), QStringLiteral("YYYY"))
        .replace(QStringLiteral("<2>"), QStringLiteral("MM"))
        .replace(QStringLiteral("<3>"), QStringLiteral("DD"));
}

QString FormatDate(const QDate& d) {
    if (!d.isValid())
        return {};
    static const QRegularExpression field(QStringLiteral("%([123])(?::([0-9]*d))?"));
    QString out;
    int last = 0;
    auto it = field.globalMatch(dateFormat);
    while (it.hasNext()) {
        const auto m = it.next();
        // Copies the literal text between the previous field and this one; what follows the last
        // field is added after the loop.
        out += dateFormat.mid(last, m.capturedStart() - last);
        const int which = m.captured(1).toInt();
        const int value = which == 1 ? d.year() : which == 2 ? d.month() : d.day();
        out += Field(value, m.captured(2));
        last = m.capturedEnd();
    }
    out += dateFormat.mid(last);
    return out;
}

QString FormatDateTime(const QDateTime& t) {
    if (!t.isValid())
        return {};
    return FormatDate(t.date()) + QLatin1Char(' ') + t.time().toString(QStringLiteral("hh:mm:ss"));
}

bool ScanDate(const QString& text, QDate& out) {
    // Each part may have up to four digits here, because only the scan order tells which is the
    // year; the loop then checks the lengths. Under "mdy", "3/5/2024" is 5 March.
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,4})[/.-](\\d{1,4})[/.-](\\d{1,4})\\s*$"));
    const auto m = re.match(text);
    if (!m.hasMatch() || scanOrder.size() != 3)
        return false;
    // A part that the order leaves out, as in "ddy", stays 0 and makes the date invalid, so it is
    // refused.
    int day = 0, month = 0, year = 0;
    for (int i = 0; i < 3; ++i) {
        const QString part = m.captured(i + 1);
        switch (scanOrder[i].toLatin1()) {
        case 'd':
            if (part.size() > 2)
                return false;
            day = part.toInt();
            break;
        case 'm':
            if (part.size() > 2)
                return false;
            month = part.toInt();
            break;
        case 'y':
            if (part.size() != 4)
                return false;
            year = part.toInt();
            break;
        default:
            return false;
        }
    }
    const QDate d(year, month, day);
    // Four digits means a year from 1000 on: the shown form pads shorter years with spaces.
    if (!d.isValid() || year < 1000)
        return false;
    // Written only on success; a refused text leaves the caller's date as it was.
    out = d;
    return true;
}

bool ScanDateTime(const QString& text, QDateTime& out) {
    static const QRegularExpression re(
        QStringLiteral("^\\s*(\\S+)(?:\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?\\s*$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return false;
    QDate d;
    if (!ScanDate(m.captured(1), d))
        return false;
    // A date alone means midnight, and a time without seconds gets 0 for them.
    QTime t(0, 0, 0);
    if (m.capturedLength(2) > 0) {
        t = QTime(m.captured(2).toInt(), m.captured(3).toInt(),
                  m.capturedLength(4) > 0 ? m.captured(4).toInt() : 0);
        // The pattern checks only digits, so "25:00" gets this far and is refused here.
        if (!t.isValid())
            return false;
    }
    out = QDateTime(d, t);
    return true;
}

} // namespace kit
