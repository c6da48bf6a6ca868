#pragma once

#include "kit/ui/MainWindow.h"
#include "kit/ui/Seam.h"
#include "kit/ui/TopWindow.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>

// Replaces every modal run and message box for the life of the object. A test queues what it
// expects, in the order it happens:
//
//     ScriptedUi ui;
//     ui.OnWindow("Makers list", [&](kit::TopWindow& w) { ...; w.Break(999); });
//     ui.Answer("Delete PCB ?", "Yes");
//
// A window script acts on the window's controls and ends it (clicking ok, pressing Enter,
// Break()); the run returns the code the window ended with. An unexpected window or box fails
// the test (and is cancelled); expectations left over at the end fail it too.
class ScriptedUi : public kit::UiSeam {
public:
    using WindowScript = std::function<void(kit::TopWindow&)>;
    using MainScript = std::function<void(kit::MainWindow&)>;
    using DialogScript = std::function<int(QDialog&)>;

    ScriptedUi();
    ~ScriptedUi() override;

    void OnWindow(const QString& title, WindowScript script);
    // The main window titled `title` runs: the script acts on it and ends it (Break()).
    void OnMainWindow(const QString& title, MainScript script);
    // Answers the box whose text is exactly `text` with the button labelled `button` ("&" ignored).
    void Answer(const QString& text, const QString& button);
    // Answers the box whose text is exactly `text` as Enter would: with its default button.
    void AnswerEnter(const QString& text);
    // Answers the next box whose text contains `fragment`.
    void AnswerContaining(const QString& fragment, const QString& button);
    // Answers the file dialog titled `title` with `path` (empty: cancelled).
    void ChooseFile(const QString& title, const QString& path);
    // Runs `script` on the Qt dialog titled `title` (a print preview) instead of showing it; the
    // script's result is the dialog's.
    void OnDialog(const QString& title, DialogScript script);

    // Everything shown so far: window titles as "window: title", boxes as their text, file
    // dialogs as "file: title".
    const QStringList& Shown() const { return shown_; }
    const QList<kit::PromptRequest>& Prompts() const { return prompts_; }
    bool Pending() const { return !queue_.empty(); }

    int RunModal(kit::TopWindow& window) override;
    int RunMain(kit::MainWindow& window) override;
    int Prompt(const kit::PromptRequest& request) override;
    QString ChooseFile(const kit::FileRequest& request) override;
    int RunDialog(QDialog& dialog) override;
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
        DialogScript dialogScript = {};
    };
    std::deque<Expectation> queue_;
    QStringList shown_;
    QList<kit::PromptRequest> prompts_;
    QList<kit::FileRequest> files_;
};
