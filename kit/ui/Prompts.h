#pragma once

#include <QString>

namespace kit {

class Session;

// Title of every box: the executable's name without its extension unless set.
QString AppTitle();
void SetAppTitle(const QString& title);

void PromptOK(const QString& text);       // information, one "OK"
bool PromptYesNo(const QString& text);    // question, "&Yes" / "&No"; true on Yes
bool PromptOKCancel(const QString& text); // question, "OK" / "Cancel"; true on OK
// An information box saying what failed, then the connection's error text.
void PromptFailure(const QString& what, const Session& session);
// The "Database error" window: what failed, the database's message and the failing statement.
void ShowDatabaseError(const QString& what, const QString& error, const QString& statement);
void ShowDatabaseError(const QString& what, const Session& session);

// A file dialog through the seam: the chosen path, or empty when cancelled.
QString SelectFileOpen(const QString& title, const QString& folder, const QString& filter);
QString SelectFileSave(const QString& title, const QString& proposed, const QString& filter);

} // namespace kit
