#pragma once

#include <QString>
#include <QStringList>

class QDialog;
class QWidget;

namespace kit {

class MainWindow;
class TopWindow;

enum class PromptKind { Information, Question, DatabaseError };

struct PromptRequest {
    PromptKind kind = PromptKind::Information;
    QString title;
    QString text;
    QStringList buttons;   // as shown, with "&" access marks
    QString details;       // the database's message and statement, for the error window
    int defaultButton = 0; // the button Enter presses
    QString more = {};     // the whole of a long finding, behind "Show details"
};

enum class FileDialogKind { Open, Save, OpenSeveral };

struct FileRequest {
    FileDialogKind kind = FileDialogKind::Open;
    QString title;
    QString path;   // the folder to start in, with a proposed file name when saving
    QString filter; // as QFileDialog takes it: "DUVO collections (*.db);;All files (*)"
};

// The one place every modal run and every message box passes through. The program's own seam
// runs nested event loops and shows Qt message boxes; tests install a scripted one.
class UiSeam {
public:
    virtual ~UiSeam() = default;
    // Runs the window until it calls Break(); returns its code.
    virtual int RunModal(TopWindow& window) = 0;
    // Runs the main window until it calls Break(); returns its code. A seam that expects no main
    // window ends it at once with IDCANCEL.
    virtual int RunMain(MainWindow& window);
    // Returns the index of the chosen button, or -1 when the box was closed.
    virtual int Prompt(const PromptRequest& request) = 0;
    // Returns the chosen file's path, or an empty text when the dialog was cancelled. A seam that
    // expects no file dialog cancels it.
    virtual QString ChooseFile(const FileRequest& request);
    // The paths of the existing files chosen, none when cancelled. A seam that expects no file
    // dialog cancels it.
    virtual QStringList ChooseFiles(const FileRequest& request);
    // Runs a QDialog (one of DUVO's windows, or one of Qt's own such as a print preview) as its
    // exec() does; its result code. The program's seam calls exec(); a seam that does not run
    // dialogs shows nothing and gives QDialog::Rejected.
    virtual int RunDialog(QDialog& dialog);
};

UiSeam& Ui();

// The window a dialog opened now belongs to: the newest window being run (by Exec(), or a
// TopWindow's Run()), else the active modal window, else the main window.
QWidget* Opener();
// Marks a window as being run for as long as it lives.
class RunningWindow {
public:
    explicit RunningWindow(QWidget& window);
    ~RunningWindow();
    RunningWindow(const RunningWindow&) = delete;
    RunningWindow& operator=(const RunningWindow&) = delete;

private:
    QWidget* window_;
};

// Runs a window modally through the seam and gives its result: QDialog::Accepted or Rejected
// (or the code given to done()) for a QDialog, the code of its Break() for a TopWindow. A dialog
// without a parent is owned by the window that runs it (the active modal window, else the main
// window) for the run, so that it is centred on it and kept above it. Its size and place, and
// the columns of its grids, are kept under its class name between runs.
int Exec(QDialog& dialog);
// nullptr puts the program's own seam back.
void SetUiSeam(UiSeam* seam);

} // namespace kit
