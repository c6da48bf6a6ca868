#pragma once

#include "kit/ui/DropList.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestDb.h"

#include <QString>

// A fresh database with the default types, states and faults, plus a few makers, games,
// locations and origins to choose from; helpers to act on the board windows as a user would.
class BoardsFixture : public TestDb {
protected:
    void SetUp() override;

    // Ids of the reference rows made by SetUp.
    int64_t capcom = 0, konami = 0, sega = 0;
    int64_t ghosts = 0, strider = 0, gradius = 0, outrun = 0;
    int64_t shelf = 0, attic = 0;
    int64_t fair = 0, friendOrigin = 0;

    // Ids of the default rows, by label.
    int64_t Type(const QString& label);
    int64_t State(const QString& label);
    int64_t Fault(const QString& label);

    // A board row, written directly; nulls where a key is 0.
    int64_t AddBoard(int64_t game, int64_t type, int64_t state, int64_t location, const QString& tag,
                     const QString& faults = {});
    // A log entry, written directly.
    int64_t AddEntry(int64_t pcb, int64_t parent, const QString& date, const QString& comment,
                     const QString& finished = "0", int type = -1);

    // Fills PCB with `count` boards of long tags (pages enough), then damages one in the middle:
    // what reads the boards fails half-way, as on a damaged disk.
    void AddBoardsAndDamageThem(int count = 300);

    // Chooses the entry showing `text` as a click in the open list would.
    static void Choose(kit::DropList& list, const QString& text);
    // Types `text` as the keyboard would; what it can't send as keys arrives as an input method's text.
    static void TypeText(QWidget& w, const QString& text);
};
