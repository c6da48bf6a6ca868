/*
 * Stands in for modal windows, boxes and file dialogs, answering each from one queue of
 * expectations. The On, Answer and Choose functions of a test append to it; the Run functions,
 * Prompt() and the file functions taking a request compare only its front entry. A match is
 * removed and played, while a mismatch is recorded as a test failure, answered as cancelled and
 * leaves the entry in place. Entries still queued at destruction fail the test too.
 */
#include "tests/support/ScriptedUi.h"

#include <gtest/gtest.h>

namespace {
QString Plain(QString s) {
    return s.remove(QLatin1Char('&'));
}
// The numbers follow the order of ScriptedUi::Kind, which is private and so comes here as an int;
// a change of that order must be made here too.
const char* KindName(int kind) {
    return kind == 0   ? "window "
           : kind == 1 ? "box "
           : kind == 2 ? "file dialog "
           : kind == 3 ? "main window "
                       : "dialog ";
}
} // namespace

ScriptedUi::ScriptedUi() {
    kit::SetUiSeam(this);
}

ScriptedUi::~ScriptedUi() {
    // Clears the seam and does not bring back an earlier one, so two of these objects must not
    // overlap in life.
    kit::SetUiSeam(nullptr);
    for (const Expectation& e : queue_)
        ADD_FAILURE() << "expected " << KindName(static_cast<int>(e.kind)) << e.text.toStdString()
                      << " was never shown";
}

void ScriptedUi::OnWindow(const QString& title, WindowScript script) {
    queue_.push_back({Kind::Window, title, false, {}, std::move(script)});
}

// Called when a script written for a kit::TopWindow& meets another dialog; rejecting it ends the
// run, so it isn't also reported as left running.
void WindowScript::NotTopWindow(QDialog& w) {
    ADD_FAILURE() << "window " << w.windowTitle().toStdString() << " is a QDialog, not a kit::TopWindow";
    w.reject();
}

bool Ended(const QDialog& window) {
    // A TopWindow keeps its own ended state; for other dialogs the property set by RunScripted()
    // tells, and a dialog that never had it counts as running.
    if (const auto* old = dynamic_cast<const kit::TopWindow*>(&window))
        return old->IsBroken();
    return window.property("scriptEnded").toBool();
}

int RunScripted(QDialog& dialog, const WindowScript& script) {
    // Reset on each run, because the same dialog may be run again and would otherwise still count
    // as ended.
    dialog.setProperty("scriptEnded", false);
    // As exec() would: the run is over once the dialog is done, however it got there.
    const QMetaObject::Connection done =
        QObject::connect(&dialog, &QDialog::finished, [&dialog] { dialog.setProperty("scriptEnded", true); });
    // Drops the result of an earlier run. A script that calls accept() then makes the run return
    // QDialog::Accepted.
    dialog.setResult(QDialog::Rejected);
    if (script)
        script(dialog);
    // Without this, each further run of the dialog would add one more connection.
    QObject::disconnect(done);
    if (!Ended(dialog)) {
        ADD_FAILURE() << "window " << dialog.windowTitle().toStdString() << " was left running by its script";
        dialog.hide();
        return QDialog::Rejected;
    }
    return dialog.result();
}

void ScriptedUi::OnMainWindow(const QString& title, MainScript script) {
    queue_.push_back({Kind::Main, title, false, {}, {}, std::move(script)});
}

void ScriptedUi::Answer(const QString& text, const QString& button) {
    // An empty button stands for the default one, so Answer() with an empty label does the same as
    // AnswerEnter().
    queue_.push_back({Kind::Box, text, false, button, {}});
}

void ScriptedUi::AnswerEnter(const QString& text) {
    queue_.push_back({Kind::Box, text, false, {}, {}});
}

void ScriptedUi::AnswerContaining(const QString& fragment, const QString& button) {
    queue_.push_back({Kind::Box, fragment, true, button, {}});
}

void ScriptedUi::ChooseFile(const QString& title, const QString& path) {
    // The path travels in the `button` field, where ChooseFile(request) reads it.
    queue_.push_back({Kind::File, title, false, path, {}});
}

void ScriptedUi::ChooseFiles(const QString& title, const QStringList& paths) {
    // Same kind as a single file, but the answer is in `paths`. The form queued must suit the
    // dialog: one for several files, answered by a single path, would get an empty list.
    queue_.push_back({Kind::File, title, false, {}, {}, {}, paths});
}

QStringList ScriptedUi::ChooseFiles(const kit::FileRequest& request) {
    // Recorded before the check, so Shown() and FileRequests() include unexpected dialogs.
    shown_ << QStringLiteral("file: ") + request.title;
    files_ << request;
    if (queue_.empty() || queue_.front().kind != Kind::File || queue_.front().text != request.title) {
        ADD_FAILURE() << "unexpected file dialog " << request.title.toStdString();
        return {};
    }
    const QStringList paths = queue_.front().paths;
    queue_.pop_front();
    return paths;
}

QString ScriptedUi::ChooseFile(const kit::FileRequest& request) {
    shown_ << QStringLiteral("file: ") + request.title;
    files_ << request;
    if (queue_.empty() || queue_.front().kind != Kind::File || queue_.front().text != request.title) {
        ADD_FAILURE() << "unexpected file dialog " << request.title.toStdString()
                      << (queue_.empty() ? std::string()
                                         : " while expecting " + queue_.front().text.toStdString());
        return {};
    }
    const QString path = queue_.front().button;
    queue_.pop_front();
    return path;
}

int ScriptedUi::RunModal(kit::TopWindow& window) {
    const QString title = window.GetTitle();
    shown_ << QStringLiteral("window: ") + title;
    if (queue_.empty() || queue_.front().kind != Kind::Window || queue_.front().text != title) {
        ADD_FAILURE() << "unexpected window " << title.toStdString()
                      << (queue_.empty() ? std::string()
                                         : " while expecting " + queue_.front().text.toStdString());
        return kit::IDCANCEL;
    }
    // Removed before the script runs, since the script may open further windows or boxes that look
    // at the front. With "Makers list" and then "Delete PCB ?" queued, the box raised inside the
    // window's script finds its own entry first.
    Expectation e = std::move(queue_.front());
    queue_.pop_front();
    if (e.script)
        e.script(window);
    // Also reached without a script: the window must have ended by itself.
    if (!window.IsBroken()) {
        ADD_FAILURE() << "window " << title.toStdString() << " was left running by its script";
        return kit::IDCANCEL;
    }
    return window.GetExitCode();
}

int ScriptedUi::RunMain(QMainWindow& window) {
    const QString title = window.windowTitle();
    shown_ << QStringLiteral("main window: ") + title;
    if (queue_.empty() || queue_.front().kind != Kind::Main || queue_.front().text != title) {
        ADD_FAILURE() << "unexpected main window " << title.toStdString()
                      << (queue_.empty() ? std::string()
                                         : " while expecting " + queue_.front().text.toStdString());
        return 0;
    }
    Expectation e = std::move(queue_.front());
    queue_.pop_front();
    window.show();
    // The window may close itself while being shown; its script is then skipped.
    if (e.mainScript && window.isVisible())
        e.mainScript(window);
    // Being visible is what counts as still running here, so the script must close or hide the
    // window.
    if (window.isVisible()) {
        ADD_FAILURE() << "main window " << title.toStdString() << " was left running by its script";
        window.hide();
    }
    return 0;
}

int ScriptedUi::Prompt(const kit::PromptRequest& request) {
    shown_ << request.text;
    prompts_ << request;
    auto matches = [&](const Expectation& e) {
        // Whole text for Answer() and AnswerEnter(), a part of it for AnswerContaining().
        return e.kind == Kind::Box && (e.contains ? request.text.contains(e.text) : request.text == e.text);
    };
    if (queue_.empty() || !matches(queue_.front())) {
        ADD_FAILURE() << "unexpected box \"" << request.text.toStdString() << "\" "
                      << request.details.toStdString()
                      << (queue_.empty() ? std::string()
                                         : " while expecting " + queue_.front().text.toStdString());
        // The result is an index into request.buttons; -1 says that none was pressed.
        return -1;
    }
    const Expectation e = queue_.front();
    queue_.pop_front();
    if (e.button.isEmpty())
        return request.defaultButton;
    // Labels are compared without "&", so "Yes" presses "&Yes" and gives its index. The entry is
    // already used up when no button fits.
    for (int i = 0; i < request.buttons.size(); ++i)
        if (Plain(request.buttons[i]) == Plain(e.button))
            return i;
    ADD_FAILURE() << "box \"" << request.text.toStdString() << "\" has no button " << e.button.toStdString();
    return -1;
}

void ScriptedUi::OnDialog(const QString& title, DialogScript script) {
    Expectation e{Kind::Dialog, title, false, {}, {}};
    // Set by name, as the field comes after others that keep their defaults.
    e.dialogScript = std::move(script);
    queue_.push_back(std::move(e));
}

int ScriptedUi::RunDialog(QDialog& dialog) {
    const QString title = dialog.windowTitle();
    // A dialog expected through OnWindow() goes to RunWindow() before anything is recorded, so it
    // appears once in Shown(), as "window: title".
    if (!queue_.empty() && queue_.front().kind == Kind::Window && queue_.front().text == title)
        return RunWindow(dialog);
    shown_ << QStringLiteral("dialog: ") + title;
    if (queue_.empty() || queue_.front().kind != Kind::Dialog || queue_.front().text != title) {
        ADD_FAILURE() << "unexpected dialog " << title.toStdString()
                      << (queue_.empty() ? std::string()
                                         : " while expecting " + queue_.front().text.toStdString());
        return QDialog::Rejected;
    }
    Expectation e = std::move(queue_.front());
    queue_.pop_front();
    // The script's return value is the result; unlike in RunWindow(), the dialog need not have
    // ended.
    return e.dialogScript ? e.dialogScript(dialog) : QDialog::Rejected;
}

int ScriptedUi::RunWindow(QDialog& dialog) {
    shown_ << QStringLiteral("window: ") + dialog.windowTitle();
    // The queue is not checked here: the caller must have made sure, as RunDialog() does, that its
    // front entry is this window's.
    Expectation e = std::move(queue_.front());
    queue_.pop_front();
    return RunScripted(dialog, e.script);
}
