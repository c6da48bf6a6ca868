#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Comma-separated values as spreadsheet programs read them: UTF-8 with a byte-order mark (so
// accents survive), each record ended by CR LF, a field quoted when it holds the separator, a
// quote or a line break, its quotes doubled. A cell that begins as a formula does (=, +, -, @, a tab
// or a carriage return) gets an apostrophe before it, so that a spreadsheet shows it as text
// instead of running it; ReadCsv removes that apostrophe again.
class CsvWriter {
public:
    explicit CsvWriter(QChar separator = QLatin1Char(','));

    void Row(const QStringList& cells);
    const QByteArray& Bytes() const { return bytes_; }
    // The bytes made so far, handed over: the next rows start a new buffer.
    QByteArray Take();
    int RowCount() const { return rows_; }

    // One field as it is written.
    static QString Field(const QString& cell, QChar separator = QLatin1Char(','));
    // Whether a spreadsheet takes a cell that begins with `c` for a formula.
    static bool IsFormulaStart(QChar c);

private:
    QChar separator_;
    QByteArray bytes_;
    int rows_ = 0;
};
