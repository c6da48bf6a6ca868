#pragma once

class QDialog;
class QEventLoop;
class QWidget;

namespace kit {

enum { IDOK = 1, IDCANCEL = 2 };

// The run of a window in a nested event loop, ended by Break() with a code. Shared by the
// main window and the dialogs, so that ending the program can end every loop, innermost first.
class ModalLoop {
public:
    ModalLoop() = default;
    ModalLoop(const ModalLoop&) = delete;
    ModalLoop& operator=(const ModalLoop&) = delete;
    virtual ~ModalLoop();

    void Break(int code = IDCANCEL);
    bool IsBroken() const { return broken_; }
    int GetExitCode() const { return exitCode_; }
    void SetCloseCode(int code) { closeCode_ = code; }
    int CloseCode() const { return closeCode_; }

    // Ends every running loop, innermost first, as their close boxes would, closing any open
    // menu, message box or file dialog; until the outermost loop has returned, a window that is run ends at
    // once and a box is answered as closed. For ending the program when the system asks.
    static void EndAll();
    static bool IsEnding();
    // Runs a Qt dialog with its own exec(), counted among the running loops: EndAll() rejects it,
    // and while the program is ending it is not shown at all and gives QDialog::Rejected.
    static int ExecDialog(QDialog& dialog);

protected:
    void ResetRun() {
        broken_ = false;
        exitCode_ = 0;
    }
    // Shows `window` (application-modal when asked), runs the loop until Break(), hides it.
    int Exec(QWidget& window, bool modal);

private:
    QEventLoop* loop_ = nullptr;
    bool broken_ = false;
    int exitCode_ = 0;
    int closeCode_ = IDCANCEL;
};

} // namespace kit
