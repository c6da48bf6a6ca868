#include "reports/CsvWriter.h"

CsvWriter::CsvWriter(QChar separator) : separator_(separator), bytes_("\xEF\xBB\xBF") {}

QString CsvWriter::Field(const QString& cell, QChar separator) {
    const bool quote = cell.contains(separator) || cell.contains(QLatin1Char('"')) ||
                       cell.contains(QLatin1Char('\n')) || cell.contains(QLatin1Char('\r'));
    if (!quote)
        return cell;
    QString out = cell;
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
    out.swap(bytes_);
    return out;
}
