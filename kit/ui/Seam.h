#pragma once

#include <QString>
#include <QStringList>

class QDialog;
class QMainWindow;
class QWidget;

namespace kit {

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

// The one place every run of a window and every message box passes through. The program's own
// seam runs the main window with QApplication::exec(), dialogs with QDialog::exec() and shows Qt
// message boxes; tests install a scripted one.
class UiSeam {
public:
    virtual ~UiSeam() = default;
    // Runs a window of the older kind until it calls Break(); returns its code.
    virtual int RunModal(TopWindow& window) = 0;
    // Shows the main window and runs the program until the window is closed; the program's exit
    // code. A seam that expects no main window does not show it and gives 0.
    virtual int RunMain(QMainWindow& window);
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

// Runs a window modally through the seam and gives its result: QDialog::Accepted or Rejected
// (or the code given to done()) for a QDialog, the code of its Break() for a TopWindow. A dialog
// without a parent is owned by the window that runs it (the active modal window, else the main
// window) for the run, so that it is centred on it and kept above it. Its size and place, and
// the columns of its grids, are kept under its class name between runs.
int Exec(QDialog& dialog);
// Runs the program's main window through the seam until it is closed, at the size and place kept
// under its class name (kept again once it has closed); the program's exit code.
int ExecMain(QMainWindow& window);
// nullptr puts the program's own seam back.
void SetUiSeam(UiSeam* seam);

// The window that owns a dialog run while no other dialog runs (the main window); nullptr for none.
void SetMainWindow(QWidget* window);
QWidget* MainWindowWidget();

// Ends every running window, innermost first, as their close boxes would, closing any open menu,
// message box or file dialog, then closes the main window. Until the outermost run has returned, a
// window that is run ends at once and a box is answered as closed. For ending the program when
// the system asks, or to reopen it on another file.
void EndAll();
bool IsEnding();

// Counts `dialog` among the running windows while the object lives: EndAll() rejects it. The
// program's seam does this for every dialog it runs; a window that runs a loop of its own does it
// itself.
class RunningWindow {
public:
    explicit RunningWindow(QDialog& dialog);
    ~RunningWindow();
    RunningWindow(const RunningWindow&) = delete;
    RunningWindow& operator=(const RunningWindow&) = delete;

private:
    QDialog* dialog_;
};

} // namespace kit
