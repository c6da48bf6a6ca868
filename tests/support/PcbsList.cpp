/*
 * Finds a PCB list row by the tag it shows, and gives the board id of a row.
 */
#include "tests/support/PcbsList.h"

#include "boards/PcbListModel.h"
#include "boards/PcbsDlg.h"

bool SelectTag(PcbsDlg& list, const QString& tag) {
    const int column = list.GridColumn(PcbColumns::Tag);
    // The first row showing the tag wins.
    for (int r = 0; r < list.List().rowCount(); ++r)
        if (list.ShownText(r, column) == tag) {
            list.SetCurrentRow(r);
            return true;
        }
    return false;
}

int64_t BoardOfRow(const PcbsDlg& list, int row) {
    return list.List().IdAt(row);
}
