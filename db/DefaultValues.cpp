#include "db/DefaultValues.h"

#include "db/Records.h"
#include "kit/sql/Sql.h"

namespace {

// A table is filled only when a read of it worked and found no row: a file we cannot read
// (damaged, or not a database) is never written to.
bool IsEmptyTable(const char* select) {
    kit::Sql sql;
    return sql.Execute(QString::fromLatin1(select)) && !sql.Fetch();
}

template <class Record> void Insert(Record& record) {
    kit::Sql sql;
    sql.Execute(kit::InsertStatement(record));
}

struct StateDefault {
    const char* label;
    int ink;
    int paper;
};

} // namespace

void InsertDefaultValues() {
    if (IsEmptyTable("select * from PCB_TYPE;")) {
        S_PCB_TYPE type;
        for (const char* label : {"Original", "Bootleg", "Conversion"}) {
            type.LABEL_ = kit::Value(label);
            Insert(type);
        }
    }
    if (IsEmptyTable("select * from PCB_STATE;")) {
        static const StateDefault states[] = {
            {"Fully working", 16777215, 32768}, {"Working with things to be done", 0, 65280},
            {"Incomplete", 16777215, 16711808}, {"Work in progress", 0, 65535},
            {"Difficulties", 16777215, 128},    {"Dead", 16777215, 0},
            {"For parts", 0, 16711935},         {"Untested", 0, 12632256},
        };
        S_PCB_STATE state;
        for (const StateDefault& s : states) {
            state.LABEL_ = kit::Value(s.label);
            state.INK_ = kit::Value(s.ink);
            state.PAPER_ = kit::Value(s.paper);
            Insert(state);
        }
    }
    if (IsEmptyTable("select * from PCB_FAULT;")) {
        S_PCB_FAULT fault;
        for (const char* label : {"Other", "Controls", "Graphics", "Logical", "Doesn't boot", "Sound"}) {
            fault.LABEL_ = kit::Value(label);
            Insert(fault);
        }
    }
}
