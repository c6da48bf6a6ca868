/*
 * Turns stored position numbers into a tree of entries and, after a log has changed, works out the
 * numbers to store. The constructor's three passes depend on their order: LinkParents resolves
 * numbers to indices, BreakLoops cuts the cycles among them, and MakeAddOrder walks the result,
 * where entries in a loop would wait for each other and never be added. Renumber matches two logs
 * by entry ID, because positions differ between them.
 */
#include "db/RepairLog.h"

#include "kit/sql/Sql.h"

#include <QString>
#include <algorithm>

RepairLog::RepairLog(std::vector<Entry> entries) : entries_(std::move(entries)) {
    for (int i = 0; i < Count(); ++i)
        index_.emplace(entries_[i].id, i); // the first of equal IDs wins; IDs are keys in practice
    LinkParents();
    BreakLoops();
    MakeAddOrder();
}

bool RepairLog::Read(kit::Session& session, int64_t pcbId, RepairLog& out) {
    std::vector<Entry> entries;
    kit::Sql sql(session);
    sql.Execute(QStringLiteral("select ID, PARENT_ID from PCB_ACTION where PCB_ID = ?") + QLatin1String(OrderClause),
                {pcbId});
    while (sql.Fetch())
        entries.push_back({sql[0].ToInt64(), sql[1].ToInt64()});
    if (sql.WasError())
        return false;
    out = RepairLog(std::move(entries));
    return true;
}

void RepairLog::LinkParents() {
    const int64_t n = Count();
    parent_.assign(entries_.size(), -1);
    for (int i = 0; i < Count(); ++i) {
        const int64_t p = entries_[i].parent;
        // Numbers count from 1, so 3 becomes index 2. Zero, a number past the end and the entry's
        // own number all leave -1, the root.
        if (p >= 1 && p <= n && p - 1 != i)
            parent_[i] = static_cast<int>(p - 1);
    }
}

void RepairLog::BreakLoops() {
    enum { Unseen, OnPath, Done };
    std::vector<char> state(entries_.size(), Unseen);
    std::vector<int> path;
    for (int i = 0; i < Count(); ++i) {
        if (state[i] != Unseen)
            continue;
        path.clear();
        int j = i;
        while (j >= 0 && state[j] == Unseen) {
            state[j] = OnPath;
            path.push_back(j);
            j = parent_[j];
        }
        // Meeting an entry that is still OnPath means this walk has closed a loop. Going 0, 2, 1
        // and back to 2, the loop is 2 and 1, and 1 is cut loose as the earlier; 0 only leads into
        // it and keeps its parent.
        if (j >= 0 && state[j] == OnPath) {
            const auto first = std::find(path.begin(), path.end(), j);
            parent_[*std::min_element(first, path.end())] = -1;
        }
        for (int k : path)
            state[k] = Done;
    }
}

void RepairLog::MakeAddOrder() {
    order_.clear();
    order_.reserve(entries_.size());
    std::vector<char> added(entries_.size(), 0);
    std::vector<std::vector<int>> waiting(entries_.size());
    std::vector<int> ready;
    for (int i = 0; i < Count(); ++i) {
        const int p = parent_[i];
        if (p >= 0 && !added[p]) {
            waiting[p].push_back(i);
            continue;
        }
        // Adding an entry releases the entries that waited for it, and theirs in turn.
        ready.assign(1, i);
        // `ready` grows while it is walked, hence the index: the insert could invalidate
        // iterators.
        for (size_t r = 0; r < ready.size(); ++r) {
            const int e = ready[r];
            added[e] = 1;
            order_.push_back(e);
            ready.insert(ready.end(), waiting[e].begin(), waiting[e].end());
            waiting[e].clear();
        }
    }
}

int RepairLog::IndexOf(int64_t id) const {
    const auto it = index_.find(id);
    return it == index_.end() ? -1 : it->second;
}

int64_t RepairLog::NumberOf(int64_t id) const {
    return IndexOf(id) + 1;
}

int64_t RepairLog::ParentIdOf(int64_t id) const {
    const int i = IndexOf(id);
    return i < 0 || parent_[i] < 0 ? 0 : entries_[parent_[i]].id;
}

std::vector<std::pair<int64_t, int64_t>> RepairLog::Renumber(const RepairLog& before, const RepairLog& after,
                                                             const std::map<int64_t, int64_t>& parentOfNew) {
    std::vector<std::pair<int64_t, int64_t>> changes;
    for (int i = 0; i < after.Count(); ++i) {
        const Entry& e = after.At(i);
        if (e.parent == 0)
            continue;
        int64_t parentId = 0;
        if (before.IndexOf(e.id) >= 0) {
            parentId = before.ParentIdOf(e.id);
        } else {
            const auto it = parentOfNew.find(e.id);
            parentId = it != parentOfNew.end() ? it->second : after.ParentIdOf(e.id);
        }
        // An entry whose parent is the root or is gone from `after` names itself, so at index 4 it
        // stores 5.
        const int64_t want = parentId != 0 && after.IndexOf(parentId) >= 0 ? after.NumberOf(parentId) : i + 1;
        if (want != e.parent)
            changes.emplace_back(e.id, want);
    }
    return changes;
}
