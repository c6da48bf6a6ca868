#pragma once

#include "kit/ui/Seam.h"
#include "tests/support/BoardsFixture.h"
#include "tests/support/ScriptedUi.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class DUVO;

// A seam for writes whose outcome depends on the file: windows run the scripts queued for their
// title, questions get the answer queued for their text, and every other box (information boxes,
// the "Database error" window) is taken with "OK" and kept, for the test to judge afterwards. An
// unexpected window or question fails the test; what was queued but never shown does not.
class RecordingUi : public kit::UiSeam {
public:
    using WindowScript = ::WindowScript;

    RecordingUi();
    ~RecordingUi() override;

    void OnWindow(const QString& title, WindowScript script);
    void Answer(const QString& question, const QString& button);
    // Forgets what was queued and what was shown.
    void Reset();

    // The boxes that were not questions, in the order shown.
    const QList<kit::PromptRequest>& Reports() const { return reports_; }
    // Those of them that report a failed write: a read that failed afterwards (the list shown
    // anew) is the window's own word on what it could not show.
    QList<kit::PromptRequest> WriteReports() const;
    const QStringList& Questions() const { return questions_; }
    // The editors whose OK did not go through and that stayed open with every field as typed.
    const QStringList& KeptOpen() const { return keptOpen_; }
    void NoteKeptOpen(const QString& title) { keptOpen_ << title; }

    int RunDialog(QDialog& dialog) override;
    int Prompt(const kit::PromptRequest& request) override;

private:
    std::vector<std::pair<QString, WindowScript>> windows_;
    std::vector<std::pair<QString, QString>> answers_;
    QList<kit::PromptRequest> reports_;
    QStringList questions_;
    QStringList keptOpen_;
};

// A box's whole text, with the database's message and statement of the error window.
QString ReportText(const kit::PromptRequest& report);

// One write that a user can attempt in one of DUVO's windows, reached from the main menu.
struct WriteAttempt {
    std::string name;
    QStringList menu;
    QString window;
    // Does the write in the open window; sets `attempted` once it has tried (a row it needs may
    // not be shown, on a damaged file). Queues the further windows and answers it needs.
    std::function<void(QDialog& window, RecordingUi& ui, bool& attempted)> act;
    // A select giving 1 once the write is in the file.
    QString stored;
    // How the window's report of a failed write begins: what could not be done.
    QString report = {};
};

// What a window shows of the file: the texts of one grid column (or of several, joined with
// " | "), and the select giving the same texts from the file.
struct WindowView {
    std::string name;
    QStringList menu;
    QString window;
    QString grid;
    std::vector<int> columns;
    QString expected;
};

// A collection with a row of every kind to change and one to remove, in every table, and the
// writes a user can attempt on it in every window: add, change and remove in every list, the
// colours and labels of the states, the boards, and the repair log through the board editor.
class CollectionFixture : public BoardsFixture {
protected:
    void SetUp() override;

    static std::vector<WriteAttempt> Attempts();
    static std::vector<WindowView> Views();

    // Opens the attempt's window through the main menu, runs it and closes the window; true when
    // the write was attempted.
    static bool Run(const WriteAttempt& attempt, DUVO& main, RecordingUi& ui);
    // Opens the view's window through the main menu; the shown texts, sorted.
    static QStringList Shown(const WindowView& view, DUVO& main, RecordingUi& ui);
    // The view's texts as stored, sorted.
    QStringList Expected(const WindowView& view);
    // True when the attempt's write is in the file; false also when the file can't be read.
    bool IsStored(const WriteAttempt& attempt);

    QByteArray FileBytes() const;

    int64_t keep = 0, editMe = 0, doomed = 0;
};
