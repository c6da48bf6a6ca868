/*
 * Seeds the three reference tables with their built-in rows. InsertDefaultValues tests each table
 * on its own, then writes that table's list one row at a time through generated insert statements.
 * The lists are also handed out by reference, so other code can read the same defaults without a
 * database.
 */
#include "db/DefaultValues.h"

#include "db/Records.h"
#include "kit/sql/Sql.h"

namespace {

// A table is filled only when a read of it worked and found no row: a file we cannot read
// (damaged, or not a database) is never written to.
bool IsEmptyTable(kit::Session& session, const char* select) {
    kit::Sql sql(session);
    // A failed select returns false, just as a table with rows does, so the caller skips the
    // insert in both cases.
    return sql.Execute(QString::fromLatin1(select)) && !sql.Fetch();
}

template <class Record> void Insert(kit::Session& session, Record& record) {
    kit::Sql sql(session);
    sql.Execute(kit::InsertStatement(record));
}

} // namespace

const std::vector<const char*>& DefaultTypes() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. New entries belong at the end: one put in the middle shifts the IDs of those after
    // it.
    static const std::vector<const char*> types = {"Original", "Bootleg", "Conversion"};
    return types;
}

const std::vector<DefaultState>& DefaultStates() {
    // Each entry is label, ink, paper; swapping the two numbers would still compile.
    static const std::vector<DefaultState> states = {
        {"Fully working", 16777215, 32768}, {"Working with things to be done", 0, 65280},
        {"Incomplete", 16777215, 16711808}, {"Work in progress", 0, 65535},
        {"Difficulties", 16777215, 128},    {"Dead", 16777215, 0},
        {"For parts", 0, 16711935},         {"Untested", 0, 12632256},
    };
    return states;
}

const std::vector<const char*>& DefaultFaults() {
    static const std::vector<const char*> faults = {"Other",   "Controls",     "Graphics",
                                                    "Logical", "Doesn't boot", "Sound"};
    return faults;
}

void InsertDefaultValues(kit::Session& session) {
    if (IsEmptyTable(session, "select * from PCB_TYPE;")) {
        // One record serves all the rows: only the label changes between inserts, and no ID is set
        // here.
        S_PCB_TYPE type;
        for (const char* label : DefaultTypes()) {
            type.LABEL_ = kit::Value(label);
            Insert(session, type);
        }
    }
    if (IsEmptyTable(session, "select * from PCB_STATE;")) {
        S_PCB_STATE state;
        for (const DefaultState& s : DefaultStates()) {
            state.LABEL_ = kit::Value(s.label);
            state.INK_ = kit::Value(s.ink);
            state.PAPER_ = kit::Value(s.paper);
            Insert(session, state);
        }
    }
    if (IsEmptyTable(session, "select * from PCB_FAULT;")) {
        S_PCB_FAULT fault;
        for (const char* label : DefaultFaults()) {
            fault.LABEL_ = kit::Value(label);
            Insert(session, fault);
        }
    }
}
