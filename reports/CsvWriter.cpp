/*
 * Builds CSV bytes row by row: Row passes each cell through Field, joins the results, and appends
 * the line as UTF-8 to a buffer that Take hands over.
 */
#include "reports/CsvWriter.h"

CsvWriter::CsvWriter(QChar separator) : separator_(separator), bytes_("\xEF\xBB\xBF") {}

bool CsvWriter::IsFormulaStart(QChar c) {
    return c == QLatin1Char('=') || c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('@') ||
           c == QLatin1Char('\t') || c == QLatin1Char('\r');
}

QString CsvWriter::Field(const QString& cell, QChar separator) {
    // Apostrophes already before a formula get one more, so that reading removes exactly one.
    qsizetype first = 0;
    while (first < cell.size() && cell[first] == QLatin1Char('\''))
        ++first;
    // The apostrophe is added before the quoting and so lands inside the quotes: with a comma as
    // separator, =A1,2 is written as "'=A1,2".
    const QString text = first < cell.size() && IsFormulaStart(cell[first]) ? QLatin1Char('\'') + cell : cell;
    const bool quote = text.contains(separator) || text.contains(QLatin1Char('"')) ||
                       text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
    if (!quote)
        return text;
    QString out = text;
    out.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

void CsvWriter::Row(const QStringList& cells) {
    QString line;
    for (int i = 0; i < cells.size(); ++i) {
        if (i > 0)
            line += separator_;
        line += Field(cells[i], separator_);
    }
    line += QLatin1String("\r\n");
    bytes_ += line.toUtf8();
    ++rows_;
}

QByteArray CsvWriter::Take() {
    QByteArray out;
    // The new buffer has no byte-order mark and the row count goes on, so pieces taken in turn
    // join into one file with a single mark.
    out.swap(bytes_);
    return out;
}
