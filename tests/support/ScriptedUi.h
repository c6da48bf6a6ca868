#pragma once

#include "kit/ui/Seam.h"
#include "kit/ui/TopWindow.h"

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

    ScriptedUi();
    ~ScriptedUi() override;

    void OnWindow(const QString& title, WindowScript script);
    // Answers the box whose text is exactly `text` with the button labelled `button` ("&" ignored).
    void Answer(const QString& text, const QString& button);
    // Answers the next box whose text contains `fragment`.
    void AnswerContaining(const QString& fragment, const QString& button);
    // Answers the file dialog titled `title` with `path` (empty: cancelled).
    void ChooseFile(const QString& title, const QString& path);

    // Everything shown so far: window titles as "window: title", boxes as their text, file
    // dialogs as "file: title".
    const QStringList& Shown() const { return shown_; }
    const QList<kit::PromptRequest>& Prompts() const { return prompts_; }
    bool Pending() const { return !queue_.empty(); }

    int RunModal(kit::TopWindow& window) override;
    int Prompt(const kit::PromptRequest& request) override;
    QString ChooseFile(const kit::FileRequest& request) override;
    // The file dialogs shown so far.
    const QList<kit::FileRequest>& FileRequests() const { return files_; }

private:
    enum class Kind { Window, Box, File };
    struct Expectation {
        Kind kind;
        QString text;
        bool contains;
        QString button;
        WindowScript script;
    };
    std::deque<Expectation> queue_;
    QStringList shown_;
    QList<kit::PromptRequest> prompts_;
    QList<kit::FileRequest> files_;
};
