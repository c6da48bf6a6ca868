#pragma once

#include <QString>

// Asks where to write a new file named `name` (in the folder last used, else the user's
// documents), of type `filter`; a name typed without an extension gets `suffix`, and a file
// that then exists already is replaced only when the user agrees. "" when cancelled.
QString ChooseSavePath(const QString& title, const QString& filter, const QString& name,
                       const QString& suffix);
// The same for a file to read; "" when cancelled.
QString ChooseOpenPath(const QString& title, const QString& filter);
