#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

// Where the collection lives: DUVO.db in the executable's folder, whatever the working directory.
QString DatabasePath();
// The whole life of the program: open the database, bring its schema up to date, run the main
// window until the user leaves it, close everything in reverse order.
void GuiMain();
// The same on the collection at `path`, with the clock that names and dates the backups (the
// system's when empty). Before anything, the lock beside the file: a second copy of DUVO on the
// same collection says so and ends.
void GuiMain(const QString& path, const std::function<QDateTime()>& clock = {});
// Waits for the running start's background check and shows what it found (for tests).
void WaitForStartChecks();
