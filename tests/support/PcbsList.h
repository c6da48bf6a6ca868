#pragma once

#include <QString>
#include <cstdint>

class PcbsDlg;

// The PCB list as a test reads and drives it.
// Makes the row of the board tagged `tag` current; false when no row shows that tag.
bool SelectTag(PcbsDlg& list, const QString& tag);
// The board of a row.
int64_t BoardOfRow(const PcbsDlg& list, int row);
