#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class QTableView;
namespace kit {
class Session;
}

// Reports on boards (export, printing, the repair sheet) are made beside this folder, not in it:
// the main window fills these hooks when it starts. A window whose hook is empty does not show
// the button for it; a report on stored boards is read from the collection the window gives.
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
    std::function<void(kit::Session& session, int64_t pcbId)> repairSheet;
    // Labels for boards `chosen`, in the list's order; `listed` (every board the list shows) is
    // given when one board is chosen, to offer them all.
    std::function<void(kit::Session& session, const std::vector<int64_t>& chosen,
                       const std::vector<int64_t>& listed)>
        printLabels;

    static BoardReports& Hooks();
};
