#pragma once

#include <QColor>
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QTableView;

// What a grid shows, read through its model and its header: the visible columns in the order
// on screen with their titles and widths, the rows in the order on screen, each cell's whole
// text and colours. Export and printing both start from it, so they follow whatever the grid
// shows (chosen columns, filters, sorting).
struct ShownTable {
    struct Cell {
        QString text;
        QColor ink, paper; // invalid: the normal colours
        QDate date;        // valid when the cell holds a date
    };
    // How dates come out in Texts(): as the grid shows them, or as YYYY-MM-DD, which every
    // spreadsheet reads as a date whatever its language.
    enum class Dates { Shown, Iso };
    QStringList titles;
    std::vector<int> widths; // pixels on screen, per column
    std::vector<std::vector<Cell>> rows;
    std::vector<int> sourceRows; // per row, its row in the grid's model

    static ShownTable Of(const QTableView& view);
    // The same without the cells: the titles, the widths and the rows' places in the model, for a
    // reader that takes the rows one at a time with RowOf() rather than all at once.
    static ShownTable Header(const QTableView& view);
    // The cells the grid shows for its model row `sourceRow`, in the order of the titles.
    static std::vector<Cell> RowOf(const QTableView& view, int sourceRow);
    // Adds a column the grid does not show, its text per model row; its cells take the row's
    // colours.
    void AddColumn(const QString& title, const std::function<QString(int sourceRow)>& text);
    std::vector<QStringList> Texts(Dates dates = Dates::Shown) const; // the titles, then each row
};
