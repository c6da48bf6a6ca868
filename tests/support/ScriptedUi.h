#pragma once

#include "kit/ui/Seam.h"
#include "kit/ui/TopWindow.h"

#include <QDialog>
#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <type_traits>

// What a test does to a window while it runs: a callable taking the QDialog, or, for a window of
// the older kind, a kit::TopWindow&.
class WindowScript {
public:
    WindowScript() = default;
    template <class F, std::enable_if_t<std::is_invocable_v<F, kit::TopWindow&>, int> = 0>
    WindowScript(F script) { // NOLINT: converts as std::function does
        if constexpr (std::is_invocable_v<F, QDialog&>)
            run_ = std::move(script);
        else
            run_ = [script = std::move(script)](QDialog& w) {
                auto* old = dynamic_cast<kit::TopWindow*>(&w);
                if (!old) {
                    NotTopWindow(w);
                    return;
                }
                script(*old);
            };
    }
    void operator()(QDialog& window) const { run_(window); }
    explicit operator bool() const { return static_cast<bool>(run_); }

private:
    static void NotTopWindow(QDialog& window); // fails the test and rejects the window
    std::function<void(QDialog&)> run_;
};

// Whether a window run by a scripted seam has ended: a QDialog done, a TopWindow broken.
bool Ended(const QDialog& window);
// Runs `script` on a QDialog as its exec() would run it, and the code it ended with; fails the
// test (and gives QDialog::Rejected) when the script left it running.
int RunScripted(QDialog& dialog, const WindowScript& script);

// Replaces every modal run and message box for the life of the object. A test queues what it
// expects, in the order it happens:
//
//     ScriptedUi ui;
//     ui.OnWindow("Makers list", [&](QDialog& w) { ...; w.reject(); });
//     ui.Answer("Delete PCB ?", "Yes");
//
// A window script acts on the window's controls and ends it (clicking ok, pressing Enter,
// accept(), done()); the run returns the code the window ended with. The same script serves a
// QDialog run by its exec() and a window of the older kind (a script may take a kit::TopWindow&
// for those). An unexpected window or box fails the test (and is cancelled); expectations left
// over at the end fail it too.
class ScriptedUi : public kit::UiSeam {
public:
    using WindowScript = ::WindowScript;
    using MainScript = std::function<void(QMainWindow&)>;
    using DialogScript = std::function<int(QDialog&)>;

    ScriptedUi();
    ~ScriptedUi() override;

    void OnWindow(const QString& title, WindowScript script);
    // The main window titled `title` runs, shown as the program shows it: the script acts on it and
    // ends it (closes it).
    void OnMainWindow(const QString& title, MainScript script);
    // Answers the box whose text is exactly `text` with the button labelled `button` ("&" ignored).
    void Answer(const QString& text, const QString& button);
    // Answers the box whose text is exactly `text` as Enter would: with its default button.
    void AnswerEnter(const QString& text);
    // Answers the next box whose text contains `fragment`.
    void AnswerContaining(const QString& fragment, const QString& button);
    // Answers the file dialog titled `title` with `path` (empty: cancelled).
    void ChooseFile(const QString& title, const QString& path);
    // Answers the dialog for several files titled `title` with `paths` (none: cancelled).
    void ChooseFiles(const QString& title, const QStringList& paths);
    // Runs `script` on the Qt dialog titled `title` (a print preview) instead of showing it; the
    // script's result is the dialog's.
    void OnDialog(const QString& title, DialogScript script);

    // Everything shown so far: window titles as "window: title", boxes as their text, file
    // dialogs as "file: title".
    const QStringList& Shown() const { return shown_; }
    const QList<kit::PromptRequest>& Prompts() const { return prompts_; }
    bool Pending() const { return !queue_.empty(); }

    int RunModal(kit::TopWindow& window) override;
    int RunMain(QMainWindow& window) override;
    int Prompt(const kit::PromptRequest& request) override;
    QString ChooseFile(const kit::FileRequest& request) override;
    QStringList ChooseFiles(const kit::FileRequest& request) override;
    int RunDialog(QDialog& dialog) override;
    // A QDialog run where OnWindow() expects it.
    int RunWindow(QDialog& dialog);
    // The file dialogs shown so far.
    const QList<kit::FileRequest>& FileRequests() const { return files_; }

private:
    enum class Kind { Window, Box, File, Main, Dialog };
    struct Expectation {
        Kind kind;
        QString text;
        bool contains;
        QString button; // empty: the default button
        WindowScript script;
        MainScript mainScript = {};
        QStringList paths = {}; // the answer of a dialog for several files
        DialogScript dialogScript = {};
    };
    std::deque<Expectation> queue_;
    QStringList shown_;
    QList<kit::PromptRequest> prompts_;
    QList<kit::FileRequest> files_;
};
