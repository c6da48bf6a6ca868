#pragma once

#include <QString>
#include <cstdint>
#include <functional>

class QTableView;

// Reports on boards (export, printing, the repair sheet) are made beside this folder, not in it:
// the main window fills these hooks when it starts. A window whose hook is empty does not show
// the button for it.
struct BoardReports {
    // The PCB list as it is shown: its grid (columns, rows, order), its filters and its count.
    struct List {
        const QTableView* view = nullptr;
        QString title;
        QString filters; // "State: Dead; Fault(s): Sound, Graphics"; "" when nothing is filtered
        QString count;   // "12 boards"
        // The name of a grid row's state (by its row in the grid's model), for a print that
        // must say it in words when the grid shows it only as a colour.
        std::function<QString(int row)> state;
    };
    std::function<void(const List&)> exportList;
    std::function<void(const List&)> printList;
    std::function<void(int64_t pcbId)> repairSheet;

    static BoardReports& Hooks();
};
