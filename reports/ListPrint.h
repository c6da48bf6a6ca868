#pragma once

#include "reports/ShownTable.h"

#include <QDate>
#include <QPageLayout>
#include <QString>
#include <memory>

class QPagedPaintDevice;

// A list printed as it is shown: its title, the day it is printed, the filters it is shown with
// and its count on the first page; the column titles at the top of every page; then the rows,
// each cell's whole text wrapped within its column. The columns are as wide as their texts need
// on paper, sharing what is left (or giving up what is missing) in proportion; a list whose
// columns do not fit across a portrait page is offered in landscape. The page number and count
// are at the foot. The rows are read as they are needed, one at a time: once for the columns'
// widths, once for their heights, then page by page as each page is painted; nothing of them is
// kept but each row's height.
class ListPrint {
public:
    // The rows to print: their titles, their number, and each row's cells on demand.
    struct Rows {
        QStringList titles;
        size_t count = 0;
        std::function<std::vector<ShownTable::Cell>(size_t row)> at;
    };

    ListPrint(Rows rows, QString title, QString filters, QString count, QDate printed = QDate::currentDate());
    ListPrint(ShownTable table, QString title, QString filters, QString count,
              QDate printed = QDate::currentDate());
    // The grid as shown, with its state in words: a grid without a State column gets one on
    // paper from `state` (by model row), and only the state's cells are printed in its colours.
    // The cells are read from the grid as the pages are made: it must outlive the print.
    static ListPrint OfGrid(const QTableView& view, const QString& title, const QString& filters,
                            const QString& count, const std::function<QString(int row)>& state,
                            QDate printed = QDate::currentDate());
    // Every row read at once (for a check of what is printed).
    ShownTable Table() const;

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

    Rows rows;
    QString title, filters, count;
    QDate printed;
    int colourColumn = -1;
};

// "Print list…" of the PCB list: a preview to print from or save as PDF.
void PrintShownList(const ListPrint& list, const QString& title);
