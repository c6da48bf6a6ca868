#pragma once

#include "reports/ShownTable.h"

#include <QDate>
#include <QPageLayout>
#include <QString>

class QPagedPaintDevice;

// A list printed as it is shown: its title, the day it is printed, the filters it is shown with
// and its count on the first page; the column titles at the top of every page; then the rows,
// each cell's whole text wrapped within its column. The columns are as wide as their texts need
// on paper, sharing what is left (or giving up what is missing) in proportion; a list whose
// columns do not fit across a portrait page is offered in landscape. The page number and count
// are at the foot. Each page is laid out and painted in turn, from the rows' heights alone.
class ListPrint {
public:
    ListPrint(ShownTable table, QString title, QString filters, QString count,
              QDate printed = QDate::currentDate());
    // The grid as shown, with its state in words: a grid without a State column gets one on
    // paper from `state` (by model row), and only the state's cells are printed in its colours.
    static ListPrint OfGrid(const QTableView& view, const QString& title, const QString& filters,
                            const QString& count, const std::function<QString(int row)>& state,
                            QDate printed = QDate::currentDate());
    const ShownTable& Table() const { return table; }

    // The column whose cells carry the rows' colours on paper (the state's, whose name says
    // what the colour does in greyscale); -1, the default, colours every cell.
    void SetColourColumn(int column) { colourColumn = column; }

    void Print(QPagedPaintDevice& printer) const;
    int PageCount(QPagedPaintDevice& printer) const;
    // Each column's width on `printer`, in its device pixels.
    std::vector<double> ColumnWidths(QPagedPaintDevice& printer) const;
    // Whether every column's texts fit across a portrait page unwrapped.
    bool FitsPortrait() const;
    // The page the list is first shown on: portrait, or landscape when it does not fit it.
    QPageLayout PageLayout() const;
    QString HeaderLine() const; // "Printed 25/12/2026 · State: Dead"

private:
    struct Metrics;
    Metrics Measure(QPagedPaintDevice& printer) const;

    ShownTable table;
    QString title, filters, count;
    QDate printed;
    int colourColumn = -1;
};

// "Print list…" of the PCB list: a preview to print from or save as PDF.
void PrintShownList(const ListPrint& list, const QString& title);
