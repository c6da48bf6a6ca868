#pragma once

#include <QString>

// Where the collection lives: DUVO.db in the executable's folder, whatever the working directory.
QString DatabasePath();
// The whole life of the program: open the database, bring its schema up to date, run the main
// window until the user leaves it, close everything in reverse order.
void GuiMain();
