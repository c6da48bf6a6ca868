/*
 * Holds the one shared set of hooks, created on first use.
 */
#include "boards/BoardReports.h"

BoardReports& BoardReports::Hooks() {
    static BoardReports hooks;
    return hooks;
}
