#pragma once

#include <QString>
#include <cstdint>

// The text a board's printed label carries in its QR code, "DUVO-PCB-<ID>": the board's key, so
// that a scan finds the board whatever was changed on it since the label was printed.
namespace BoardLabel {

QString Code(int64_t pcbId);
// The board a scanned or typed code names; 0 when the text is not a board's code. Space around it
// and the letters' case do not matter (a scanner may send either case).
int64_t Parse(const QString& text);

} // namespace BoardLabel
