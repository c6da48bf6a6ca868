#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include "kit/sql/Value.h"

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
// A date as above, optionally followed by hh:mm or hh:mm:ss, in local time. A time that local
// time skips (the hour the clocks go forward) is refused.
bool ScanDateTime(const QString& text, QDateTime& out);
// The same reading without local time: true when the text is a date and time on the calendar.
bool ScanDateAndTime(const QString& text, QDate& date, QTime& time);

// Reads a date or date-time as other programs store it: yyyy-M-d, then optionally a space or
// "T" and hh:mm, hh:mm:ss or hh:mm:ss.fff; the user's own form as ScanDateAndTime() reads it; a
// Julian day number, or Unix seconds (as SQLite's date functions tell them apart, in UTC). A
// value without a time gives midnight.
bool ReadStoredDateTime(const Value& value, QDate& date, QTime& time);
// The storage form alone, "yyyy-MM-dd" exactly, read in place from UTF-8 bytes (a list of a
// million boards reads its dates this way): `out` gets it and true; false for any other text,
// which ReadStoredDateTime() then reads. An impossible day ("2011-02-30") is no date.
bool ReadStorageDate(const char* utf8, qsizetype n, QDate& out);

} // namespace kit
