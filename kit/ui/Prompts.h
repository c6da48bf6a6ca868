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
// The same two questions where the first answer destroys something: the second one is the
// default button, so that a stray Enter keeps the data.
bool PromptYesNoSafe(const QString& text);
bool PromptOKCancelSafe(const QString& text);
// An information box saying what failed, then the connection's error text.
void PromptFailure(const QString& what, const Session& session);
// The "Database error" window: what failed, the database's message and the failing statement.
void ShowDatabaseError(const QString& what, const QString& error, const QString& statement);
void ShowDatabaseError(const QString& what, const Session& session);

} // namespace kit
