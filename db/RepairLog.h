#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace kit {
class Session;
}

// The shape of a board's repair log. Entries come in log order (ACTION_DATE, then ID); an
// action's stored PARENT_ID is the 1-based position, in that order, of the entry it was linked
// to; an analysis stores 0. Stored logs are not always tidy (an entry re-dated before its parent,
// a number left behind by a removal), so the shape is repaired here, once, for everyone:
// - an entry whose parent comes later in log order still hangs under that parent;
// - a number that names no other entry, or that would close a loop, hangs the entry under the
//   root; of a loop, the earliest member goes to the root;
// - nothing is ever lost: every entry appears exactly once.
class RepairLog {
public:
    // Log order as a statement's order clause over PCB_ACTION. The "+" keeps SQLite from walking
    // the date index across every board's log: reading this board's rows and sorting them is many
    // times faster in a large collection.
    static constexpr const char* OrderClause = " order by +ACTION_DATE, ID";

    struct Entry {
        int64_t id;
        int64_t parent; // the stored PARENT_ID
    };

    RepairLog() = default;
    explicit RepairLog(std::vector<Entry> entries);
    // Board `pcbId`'s log as stored; false, leaving `out` as it was, when it cannot be read.
    static bool Read(kit::Session& session, int64_t pcbId, RepairLog& out);

    int Count() const { return static_cast<int>(entries_.size()); }
    const Entry& At(int index) const { return entries_[index]; }
    // The index of the entry that entry `index` hangs under; -1 for the root.
    int ParentOf(int index) const { return parent_[index]; }
    // Entry indices in the order to add them to a tree: log order, except that an entry waiting
    // for a later parent comes right after that parent. Siblings stay in log order.
    const std::vector<int>& AddOrder() const { return order_; }
    int IndexOf(int64_t id) const; // -1 when absent
    // The number that names entry `id` as a parent (its 1-based position); 0 when absent.
    int64_t NumberOf(int64_t id) const;
    // The ID of the entry that entry `id` hangs under; 0 for the root or when absent.
    int64_t ParentIdOf(int64_t id) const;

    // After a change to the log (an entry added, removed or re-dated), the PARENT_ID values to
    // store, as (ID, new PARENT_ID) pairs, so that every action keeps the parent it had in
    // `before`. `parentOfNew` names the parent ID of entries that are new in `after`. Entries
    // stored with 0 stay as they are; an action that hung under the root keeps hanging there by
    // naming itself. Only values that change are given.
    static std::vector<std::pair<int64_t, int64_t>>
    Renumber(const RepairLog& before, const RepairLog& after,
             const std::map<int64_t, int64_t>& parentOfNew = {});

private:
    void LinkParents();
    void BreakLoops();
    void MakeAddOrder();

    std::vector<Entry> entries_;
    std::vector<int> parent_;
    std::vector<int> order_;
    std::map<int64_t, int> index_;
};
