/*
 * Turns messages, questions and file choices into requests for the current UI seam and reads its
 * answers back. In a question button 0 is the yes, and other results count as no. PromptFailure()
 * and the read failures take the session's last error and end in the information box of
 * PromptOK(). PromptWrite() repeats a write around these boxes, FieldsAccepted() stops at the
 * first control that refuses its value, and SelectFileSave() turns down a path that belongs to an
 * open collection.
 */
#include "kit/ui/Prompts.h"

#include "kit/sql/DataCtrl.h"
#include "kit/sql/Session.h"
#include "kit/ui/Seam.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QWidget>

namespace kit {

namespace {
QString appTitle;
} // namespace

// Without a set title the name comes from the executable: /opt/tool.v2.bin gives "tool.v2", since
// only the last suffix is cut. The constant is left for when Qt knows no path.
QString AppTitle() {
    if (!appTitle.isEmpty())
        return appTitle;
    const QString exe = QCoreApplication::applicationFilePath();
    return exe.isEmpty() ? QStringLiteral("DUVO") : QFileInfo(exe).completeBaseName();
}

void SetAppTitle(const QString& title) {
    appTitle = title;
}

void PromptOK(const QString& text, const QString& more) {
    PromptRequest request{
        PromptKind::Information, AppTitle(), text, {QCoreApplication::translate("kit::Prompts", "OK")}, {}};
    request.more = more;
    Ui().Prompt(request);
}

namespace {
// `defaultButton` counts in the order {yes, no}, so 0 preselects the first and 1 the second. The
// program's seam gives -1 while the program is ending, which is a no here even where yes is the
// default.
bool Ask(const QString& text, const QString& yes, const QString& no, int defaultButton,
         const QString& more = {}) {
    PromptRequest request{PromptKind::Question, AppTitle(), text, {yes, no}, {}, defaultButton};
    request.more = more;
    return Ui().Prompt(request) == 0;
}
} // namespace

bool PromptYesNo(const QString& text, const QString& more) {
    return Ask(text, QCoreApplication::translate("kit::Prompts", "&Yes"),
               QCoreApplication::translate("kit::Prompts", "&No"), 0, more);
}

bool PromptOKCancel(const QString& text) {
    return Ask(text, QCoreApplication::translate("kit::Prompts", "OK"),
               QCoreApplication::translate("kit::Prompts", "Cancel"), 0);
}

bool PromptYesNoSafe(const QString& text, const QString& more) {
    return Ask(text, QCoreApplication::translate("kit::Prompts", "&Yes"),
               QCoreApplication::translate("kit::Prompts", "&No"), 1, more);
}

bool PromptOKCancelSafe(const QString& text) {
    return Ask(text, QCoreApplication::translate("kit::Prompts", "OK"),
               QCoreApplication::translate("kit::Prompts", "Cancel"), 1);
}

void PromptFailure(const QString& what, const Session& session) {
    PromptOK(what + QStringLiteral("\n\n") + session.GetLastError());
}

QString ReadFailureText(Unread what, const QString& error) {
    // A whole sentence for each: a translation may need another word order around each noun.
    const char* text = nullptr;
    // QT_TRANSLATE_NOOP only marks each sentence for extraction; the translation is looked up
    // once, at the return, before %1 becomes the error text. A new Unread value needs its case
    // here, or `text` stays null.
    switch (what) {
    case Unread::List:
        text = QT_TRANSLATE_NOOP("kit::Prompts", "The list could not be read: %1");
        break;
    case Unread::Lists:
        text = QT_TRANSLATE_NOOP("kit::Prompts",
                                 "The makers, games, types, states, locations and origins could not be read: %1");
        break;
    case Unread::Record:
        text = QT_TRANSLATE_NOOP("kit::Prompts", "The record could not be read: %1");
        break;
    case Unread::Board:
        text = QT_TRANSLATE_NOOP("kit::Prompts", "The board could not be read: %1");
        break;
    case Unread::Entry:
        text = QT_TRANSLATE_NOOP("kit::Prompts", "The entry could not be read: %1");
        break;
    case Unread::Boards:
        text = QT_TRANSLATE_NOOP("kit::Prompts", "The boards could not be read: %1");
        break;
    case Unread::Labels:
        text = QT_TRANSLATE_NOOP("kit::Prompts", "The boards for the labels could not be read: %1");
        break;
    case Unread::Makers:
        text = QT_TRANSLATE_NOOP("kit::Prompts", "The makers could not be read: %1");
        break;
    case Unread::Figures:
        text = QT_TRANSLATE_NOOP("kit::Prompts", "The figures could not be read: %1");
        break;
    }
    return QCoreApplication::translate("kit::Prompts", text).arg(error);
}

void PromptReadFailure(const Session& session, Unread what) {
    PromptOK(ReadFailureText(what, session.GetLastError()));
}

// The noun is compared exactly, case included: "board" gives the board's sentence, while "Board"
// or an unknown noun falls through to the list's.
void PromptReadFailure(const Session& session, const QString& what) {
    static const struct {
        const char* noun;
        Unread what;
    } nouns[] = {{"list", Unread::List},     {"lists", Unread::Lists},   {"record", Unread::Record},
                 {"board", Unread::Board},   {"entry", Unread::Entry},   {"boards", Unread::Boards},
                 {"labels", Unread::Labels}, {"makers", Unread::Makers}, {"figures", Unread::Figures}};
    for (const auto& n : nouns)
        if (what == QLatin1String(n.noun)) {
            PromptReadFailure(session, n.what);
            return;
        }
    PromptReadFailure(session, Unread::List);
}

void ShowDatabaseError(const QString& what, const QString& error, const QString& statement) {
    QString details = error;
    if (!statement.isEmpty())
        details += QStringLiteral("\n\n") + statement;
    Ui().Prompt({PromptKind::DatabaseError,
                 QCoreApplication::translate("kit::Prompts", "Database error"),
                 what,
                 {QCoreApplication::translate("kit::Prompts", "OK")},
                 details});
}

void ShowDatabaseError(const QString& what, const Session& session) {
    ShowDatabaseError(what, session.GetLastError(), session.GetErrorStatement());
}

QString SelectFileOpen(const QString& title, const QString& folder, const QString& filter) {
    return Ui().ChooseFile({FileDialogKind::Open, title, folder, filter});
}

namespace {
// An open collection, or one of the files SQLite keeps beside it while it writes.
bool IsCollectionFile(const QString& path) {
    const QFileInfo chosen(path);
    // canonicalFilePath() resolves links but is empty for a missing file, so a name not yet on
    // disk is compared by its absolute path.
    const QString target = chosen.exists() ? chosen.canonicalFilePath() : chosen.absoluteFilePath();
    for (const QString& collection : Session::OpenFiles()) {
        const QFileInfo db(collection);
        const QString base = db.exists() ? db.canonicalFilePath() : db.absoluteFilePath();
        // For an open /d/c.db the names tried are /d/c.db, /d/c.db-journal, /d/c.db-wal and
        // /d/c.db-shm.
        for (const QString& suffix :
             {QString(), QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")})
            if (target == base + suffix)
                return true;
    }
    return false;
}
} // namespace

QString SelectFileSave(const QString& title, const QString& proposed, const QString& filter) {
    const QString path = Ui().ChooseFile({FileDialogKind::Save, title, proposed, filter});
    // Whatever is saved (a backup, an export, a picture), writing it over the open collection
    // would destroy the collection.
    if (!path.isEmpty() && IsCollectionFile(path)) {
        PromptOK(QCoreApplication::translate("kit::Prompts",
                                             "%1 is the collection file itself; it can't be replaced. Choose another name.")
                     .arg(QFileInfo(path).fileName()));
        // An empty path is also what a cancelled dialog gives, so callers need a single test.
        return {};
    }
    return path;
}

QStringList SelectFilesOpen(const QString& title, const QString& folder, const QString& filter) {
    return Ui().ChooseFiles({FileDialogKind::OpenSeveral, title, folder, filter});
}

bool PromptWrite(const std::function<WriteOutcome()>& write, const std::function<void()>& overwrite,
                 const std::function<void()>& failed) {
    // Only a change answered with Yes stays in the loop. Example: write() gives Changed, the user
    // says Yes, overwrite() runs, and the second write() gives Done, so the result is true. If
    // another writer got in between, Changed comes back and the question is asked again.
    for (;;) {
        switch (write()) {
        case WriteOutcome::Done:
            return true;
        case WriteOutcome::Removed:
            PromptOK(QCoreApplication::translate("kit::Prompts", "The record was removed meanwhile."));
            return false;
        // The rows written under another are a board's log entries and pictures.
        case WriteOutcome::OwnerRemoved:
            PromptOK(QCoreApplication::translate("kit::Prompts", "The board was removed meanwhile."));
            return false;
        case WriteOutcome::ParentRemoved:
            PromptOK(QCoreApplication::translate("kit::Prompts", "The entry this action is linked to was removed meanwhile."));
            return false;
        case WriteOutcome::Changed:
            // Without an `overwrite` handler the question is not asked, and the result is false at
            // once.
            if (!overwrite ||
                !PromptYesNo(QCoreApplication::translate(
                    "kit::Prompts", "This record was changed meanwhile. Overwrite the changes ?")))
                return false;
            overwrite();
            // This leaves the switch only, so the loop calls write() again.
            break;
        case WriteOutcome::Failed:
            failed();
            return false;
        }
    }
}

bool FieldsAccepted(QWidget& window) {
    for (QWidget* w : window.findChildren<QWidget*>()) {
        // DataCtrl is a second base beside the widget class, as in Option, so reaching it from a
        // QWidget takes a dynamic_cast; widgets without it are skipped. The walk ends at the first
        // refusal, so the user meets one message at a time.
        auto* ctrl = dynamic_cast<DataCtrl*>(w);
        if (!ctrl || ctrl->Accept())
            continue;
        PromptOK(ctrl->Error());
        w->setFocus();
        return false;
    }
    return true;
}

} // namespace kit
