#pragma once

#include "kit/sql/StoredRow.h"

#include <QString>
#include <functional>

class QWidget;

namespace kit {

class Session;

// Title of every box: the executable's name without its extension unless set.
QString AppTitle();
void SetAppTitle(const QString& title);

// `more`, when given, is kept behind the box's "Show details": a long list of findings would
// otherwise make the box taller than the screen.
void PromptOK(const QString& text, const QString& more = {}); // information, one "OK"
bool PromptYesNo(const QString& text, const QString& more = {}); // question, "&Yes" / "&No"; true on Yes
bool PromptOKCancel(const QString& text); // question, "OK" / "Cancel"; true on OK
// The same two questions where the first answer destroys something: the second one is the
// default button, so that a stray Enter keeps the data.
bool PromptYesNoSafe(const QString& text, const QString& more = {});
bool PromptOKCancelSafe(const QString& text);
// An information box saying what failed, then the connection's error text.
void PromptFailure(const QString& what, const Session& session);
// What a read that failed was reading, as the box names it.
enum class Unread {
    List,    // "The list could not be read: " (a list window's rows)
    Lists,   // the makers, games, types, states, locations and origins a file is matched with
    Record,  // the one row an editor opens
    Board,   // a board, for its window, its repair sheet or its scanned label
    Entry,   // one entry of a board's repair log
    Boards,  // every board, for an export
    Labels,  // the boards chosen for labels
    Makers,  // the makers a game may have
    Figures, // the statistics' figures
};
// An information box for a read that failed, naming what could not be read ("The board could not
// be read: ") and giving the connection's error text; shown instead of a window that would pass
// a part of the data for the whole.
void PromptReadFailure(const Session& session, Unread what = Unread::List);
// The same box, the noun given in English: "list", "board", "entry" (or one of the others above).
void PromptReadFailure(const Session& session, const QString& what);
// The box's text for `what` and the connection's error `error`.
QString ReadFailureText(Unread what, const QString& error);
// The "Database error" window: what failed, the database's message and the failing statement.
void ShowDatabaseError(const QString& what, const QString& error, const QString& statement);
void ShowDatabaseError(const QString& what, const Session& session);

// Whether every value control in `window` accepts what it holds (see DataCtrl::Accept()); when one
// does not, its message is shown and it takes the focus, so that an unreadable field is never
// stored unnoticed. For a window's accept() before it stores anything.
bool FieldsAccepted(QWidget& window);

// A file dialog through the seam: the chosen path, or empty when cancelled.
QString SelectFileOpen(const QString& title, const QString& folder, const QString& filter);
QString SelectFileSave(const QString& title, const QString& proposed, const QString& filter);
// Several existing files at once; none when cancelled.
QStringList SelectFilesOpen(const QString& title, const QString& folder, const QString& filter);
// Runs the write of a record a window read earlier until it is done or the user gives up, and
// tells the user what stopped it: "The record was removed meanwhile." (or "The board was removed
// meanwhile." for a row written under a board that is gone), the question whether to
// overwrite another writer's changes (Yes runs `overwrite`, then the write again), or, through
// `failed`, what failed. True once the write is done; false leaves the window to keep what was typed.
bool PromptWrite(const std::function<WriteOutcome()>& write, const std::function<void()>& overwrite,
                 const std::function<void()>& failed);

} // namespace kit
