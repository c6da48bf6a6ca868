#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace kit {

// Process-wide date format ("%3:02d/%2:02d/%1:4d": %1 year, %2 month, %3 day, each with an
// optional printf-like width) and reading order ("dmy", "mdy", "ymd").
void SetDateFormat(const QString& format);
void SetDateScan(const QString& order);
QString DateFormatText();
QString DateScanOrder();

// The format as a user reads it: "DD/MM/YYYY" for the day-first format.
QString DatePattern();
QString FormatDate(const QDate& d);         // "" for an invalid date
QString FormatDateTime(const QDateTime& t); // the date, a space, hh:mm:ss
// Reads a date typed in the reading order: day and month of one or two digits, a four-digit year,
// separated by "/", "." or "-". Anything else, or a day that the month does not have, is refused.
bool ScanDate(const QString& text, QDate& out);
// A date as above, optionally followed by hh:mm or hh:mm:ss.
bool ScanDateTime(const QString& text, QDateTime& out);

} // namespace kit
