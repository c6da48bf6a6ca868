/*
 * Turns dates into text and back, for the user's chosen form and for the forms found in stored
 * values. FormatDate() and DatePattern() walk the process-wide format, while ScanDate() uses the
 * separate reading order, and the two date-and-time scanners build on ScanDate().
 * ReadStoredDateTime() picks a reader by the value's kind and, for text, tries one reader after
 * another. Failure is told by the return value, so callers look at that before they use the
 * outputs.
 */
#include "kit/sql/Dates.h"

#include <QRegularExpression>
#include <cmath>

namespace kit {

namespace {
// The format and the reading order are set separately. Whoever changes one must change the other
// to match, or ScanDate() will not read back what FormatDate() wrote.
QString dateFormat = QStringLiteral("%2:02d/%3:02d/%1:4d");
QString scanOrder = QStringLiteral("mdy");

// "02d" becomes width 2 padded with "0", so 5 gives "05"; "4d" pads with spaces. An empty format
// has width 0 and gives the plain number.
QString Field(int value, const QString& format) {
    // format is like "02d" or "4d": a width, padded with zeros when it starts with 0.
    QString s = format;
    s.chop(s.endsWith(QLatin1Char('d')) ? 1 : 0);
    const QChar pad = s.startsWith(QLatin1Char('0')) ? QLatin1Char('0') : QLatin1Char(' ');
    return QStringLiteral("%1").arg(value, s.toInt(), 10, pad);
}
} // namespace

void SetDateFormat(const QString& format) {
    dateFormat = format;
}

// Lower case is needed because ScanDate() compares with "d", "m" and "y". The order is not checked
// here: with an unknown letter or a length other than three, ScanDate() refuses every text.
void SetDateScan(const QString& order) {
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
    // Works in two stages: "%2:02d/%3:02d/%1:4d" first becomes "<2>/<3>/<1>", then "MM/DD/YYYY".
    // The optional width is part of the match, so it disappears with its field.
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
    // One pass over the format copies the text between fields and puts each number in its place,
    // so digits already written are never searched for fields. With the initial format, 5 March
    // 2024 gives "03/05/2024".
    auto it = field.globalMatch(dateFormat);
    while (it.hasNext()) {
        const auto m = it.next();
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
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,4})[/.-](\\d{1,4})[/.-](\\d{1,4})\\s*$"));
    const auto m = re.match(text);
    if (!m.hasMatch() || scanOrder.size() != 3)
        return false;
    // Parts start at 0, so an order that repeats a letter and leaves another out ends in an
    // invalid QDate, which has no year, month or day 0.
    int day = 0, month = 0, year = 0;
    for (int i = 0; i < 3; ++i) {
        const QString part = m.captured(i + 1);
        // Each typed part takes its meaning from the letter at the same place: under "mdy",
        // "3/5/2024" is month 3, day 5. "3/5/24" is refused, since a year needs four digits.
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
    out = d;
    return true;
}

// The date is the first run without spaces and goes through ScanDate(). The time may be missing,
// which gives midnight, and so may its seconds: "7:05" is 07:05:00. Both outputs are written only
// once date and time have proved valid, so a refused text leaves them as they were.
bool ScanDateAndTime(const QString& text, QDate& date, QTime& time) {
    static const QRegularExpression re(
        QStringLiteral("^\\s*(\\S+)(?:\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?\\s*$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return false;
    QDate d;
    if (!ScanDate(m.captured(1), d))
        return false;
    QTime t(0, 0, 0);
    if (m.capturedLength(2) > 0) {
        t = QTime(m.captured(2).toInt(), m.captured(3).toInt(),
                  m.capturedLength(4) > 0 ? m.captured(4).toInt() : 0);
        if (!t.isValid())
            return false;
    }
    date = d;
    time = t;
    return true;
}

bool ScanDateTime(const QString& text, QDateTime& out) {
    QDate d;
    QTime t;
    if (!ScanDateAndTime(text, d, t))
        return false;
    // In the hour the clocks skip, Qt gives an invalid or a moved time: neither is what was typed.
    const QDateTime dt(d, t);
    if (!dt.isValid() || dt.date() != d || dt.time() != t)
        return false;
    out = dt;
    return true;
}

namespace {

// Month, day and hour may have one digit, and a fraction is accepted only after seconds. The
// outputs stay untouched on failure, so the caller can go on to another reader.
bool ReadIsoText(const QString& text, QDate& date, QTime& time) {
    static const QRegularExpression re(
        QStringLiteral("^\\s*(\\d{4})-(\\d{1,2})-(\\d{1,2})(?:[ "
                       "T](\\d{1,2}):(\\d{2})(?::(\\d{2})(?:\\.(\\d{1,9}))?)?)?\\s*$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return false;
    const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    QTime t(0, 0);
    if (m.capturedLength(4) > 0) {
        // The fraction is cut or filled to three digits before it counts as milliseconds: ".5"
        // becomes 500 and ".123456" becomes 123.
        const int ms =
            m.capturedLength(7) > 0 ? m.captured(7).left(3).leftJustified(3, QLatin1Char('0')).toInt() : 0;
        t = QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(), ms);
    }
    if (!d.isValid() || !t.isValid())
        return false;
    date = d;
    time = t;
    return true;
}

bool ReadNumber(double x, QDate& date, QTime& time) {
    // SQLite's own rule: a number up to 5373484.5 is a Julian day, anything else Unix seconds.
    double seconds = 0;
    // The Julian range is tested first, so a small number of Unix seconds such as 86400 counts as
    // a Julian day. For example, 2440588 is 0.5 days past 2440587.5, hence 43200 seconds:
    // 1970-01-01 12:00 UTC.
    if (x >= 0 && x <= 5373484.5)
        seconds = (x - 2440587.5) * 86400.0;
    else if (x >= -210866760000.0 && x <= 253402300799.0)
        seconds = x;
    else
        return false; // also NaN
    // Rounding keeps a day fraction that has no exact binary form from losing a millisecond. The
    // range tests above keep the product well inside 64 bits.
    const qint64 ms = static_cast<qint64>(std::llround(seconds * 1000.0));
    const QDateTime dt = QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
    if (!dt.isValid())
        return false;
    date = dt.date();
    time = dt.time();
    return date.isValid();
}

} // namespace

bool ReadStorageDate(const char* p, qsizetype n, QDate& out) {
    // The length is tested before any byte is read, so the text needs no terminating zero.
    if (!p || n != 10 || p[4] != '-' || p[7] != '-')
        return false;
    int v[3] = {0, 0, 0};
    const int from[3] = {0, 5, 8}, len[3] = {4, 2, 2};
    for (int part = 0; part < 3; ++part)
        for (int k = from[part]; k < from[part] + len[part]; ++k) {
            if (p[k] < '0' || p[k] > '9')
                return false;
            v[part] = v[part] * 10 + (p[k] - '0');
        }
    // True tells only that the text has the right shape. For "2011-02-30" the result is true with
    // an invalid date, so callers must also check isValid().
    out = QDate(v[0], v[1], v[2]); // invalid when the day does not exist
    return true;
}

bool ReadStoredDateTime(const Value& value, QDate& date, QTime& time) {
    switch (value.GetKind()) {
    case Value::Kind::Date:
        date = value.AsDate();
        time = QTime(0, 0);
        return date.isValid();
    case Value::Kind::DateTime: {
        const QDateTime dt = value.AsDateTime();
        date = dt.date();
        time = dt.time();
        return dt.isValid();
    }
    case Value::Kind::Int:
    case Value::Kind::Double:
        return ReadNumber(value.ToDouble(), date, time);
    case Value::Kind::Text: {
        const QString text = value.ToText();
        // The order matters: the storage form, then the user's form, and only then a plain number.
        // A text such as "2440587.5" fits neither date form and is read as a Julian day.
        if (ReadIsoText(text, date, time) || ScanDateAndTime(text, date, time))
            return true;
        bool isNumber = false;
        const double x = text.trimmed().toDouble(&isNumber);
        return isNumber && ReadNumber(x, date, time);
    }
    default:
        return false;
    }
}

} // namespace kit
