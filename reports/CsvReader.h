#pragma once

#include <QByteArray>
#include <QChar>
#include <QStringList>
#include <functional>
#include <map>
#include <vector>

// A CSV file as the common spreadsheet programs write it: comma, semicolon or tab separated
// (whichever the first record uses most, or the one an Excel "sep=" line names), RFC 4180
// quoting with line breaks inside quoted fields, CR LF, LF or CR line ends, with or without a
// UTF-8 byte-order mark. Text that is not UTF-8 is read as Windows-1252 (Latin-1 where that is
// unavailable). Records whose every field is empty (blank lines, a trailing line break,
// ";;;" lines) are left out, but they keep their place in the numbering, as in the spreadsheet.
// A cell that a spreadsheet would run as a formula was written by DUVO with an apostrophe before
// it (CsvWriter): that one apostrophe is removed again.
struct CsvTable {
    QChar separator = QLatin1Char(',');
    std::vector<QStringList> records;
    std::vector<int> numbers; // the 1-based row number of each record in the file
    // The row number of a record whose quoted field is never closed (it runs to the end of the
    // file); 0 when every quote is closed.
    int unclosedQuote = 0;
    // Why a record can't be used, by its row number: a cell that holds a NUL character.
    std::map<int, QString> problems;
    bool stopped = false; // the progress asked to stop: nothing was read
    // Why the file is no table of boards at all (more than MaxColumns columns); then it has no records.
    QString refused;

    static constexpr int MaxColumns = 1000;
};

// Told how much of the text is read, from time to time; false stops the reading.
using CsvProgress = std::function<bool(qint64 done, qint64 total)>;

CsvTable ReadCsv(const QByteArray& bytes, const CsvProgress& progress = {});
// The same on a thread of its own, while a progress bar (shown after half a second, with
// "Cancel") keeps the windows painted: a large file takes seconds. Stopped when cancelled.
CsvTable ReadCsvShowingProgress(const QByteArray& bytes);
