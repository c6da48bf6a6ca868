#pragma once

#include "reports/ShownTable.h"

#include <QString>

class QPagedPaintDevice;

// A list printed as it is shown: its title, the filters it is shown with and its count on the
// first page; the column titles at the top of every page; one line per row in its colours, a
// text too long for its column shortened with "…"; the page number and count at the foot.
class ListPrint {
public:
    ListPrint(ShownTable table, QString title, QString filters, QString count);

    void Print(QPagedPaintDevice& printer) const;
    int PageCount(QPagedPaintDevice& printer) const;

private:
    struct Metrics;
    Metrics Measure(QPagedPaintDevice& printer) const;

    ShownTable table;
    QString title, filters, count;
};

// "Print list…" of the PCB list.
void PrintShownList(ShownTable table, const QString& title, const QString& filters, const QString& count);
