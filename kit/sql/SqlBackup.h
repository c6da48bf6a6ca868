#pragma once

#include <QString>
#include <functional>

namespace kit {

class Session;

// Told the pages copied so far and the pages in all after each step; false stops the copy.
using CopyProgress = std::function<bool(int done, int total)>;

// Copies the database open in `source` into the file `target` with SQLite's online backup, a few
// pages at a time so that other connections are held up for one step at most; writes made
// meanwhile are taken in. The copy is written beside the target and takes the target's name
// (replacing any file of that name) only once it is whole, so a file of that name is never half a
// copy. False with the reason in `error` when it failed or was stopped; nothing is left behind.
bool CopyDatabase(Session& source, const QString& target, QString* error, const CopyProgress& progress = {},
                  int pagesPerStep = 1024);

} // namespace kit
