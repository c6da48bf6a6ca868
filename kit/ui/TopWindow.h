#pragma once

#include "kit/ui/WindowPlace.h"

#include <QDialog>
#include <QPointer>
#include <QRect>
#include <functional>
#include <vector>

class QAbstractButton;
class QEventLoop;

namespace kit {

// The codes a window of the older kind ends with.
enum { IDOK = 1, IDCANCEL = 2 };

// How a control follows the window's edges when the window is resized.
enum class HAnchor { Left, Right, Both };
enum class VAnchor { Top, Bottom, Both };
// The share of the window's extra width (or height) by which a control's near and far edges move:
// {0, 0} stays, {1, 1} follows the far edge, {0, 1} grows with it, {0, 0.5} takes half of it.
struct Span {
    double near = 0;
    double far = 0;
};


// A dialog of the older kind, run as a modal loop of its own. Run() goes through the UI seam;
// Break() ends the loop with a code.
// While it runs, the window that opened it (the innermost running window, else the main window)
// owns it, so that it is centred on that window and kept above it by the window manager. Enter clicks the
// focused push button, elsewhere the default button (unless the focused control keeps Enter for itself;
// Ctrl+Enter then still clicks the default button). Escape clicks the rejecting one; the close box ends the
// loop with the close code.
class TopWindow : public QDialog {
    Q_OBJECT
public:
    TopWindow();
    ~TopWindow() override;
    TopWindow(const TopWindow&) = delete;
    TopWindow& operator=(const TopWindow&) = delete;

    void Break(int code = IDCANCEL);
    bool IsBroken() const { return broken_; }
    int GetExitCode() const { return exitCode_; }
    void SetCloseCode(int code) { closeCode_ = code; }
    int CloseCode() const { return closeCode_; }

    void Title(const QString& title) { setWindowTitle(title); }
    QString GetTitle() const { return windowTitle(); }

    int Run();
    // Ends with code once every value control of the window accepts its content and WhenAccept
    // (if set) agrees; otherwise tells the user what is wrong, focuses the control, and keeps the
    // window open.
    bool AcceptBreak(int code = IDOK);
    // Stores what the window holds before it closes; false keeps it open with everything as typed
    // (it has told the user why).
    std::function<bool()> WhenAccept;

    void Acceptor(QAbstractButton& button, int code = IDOK);
    void Rejector(QAbstractButton& button, int code = IDCANCEL);
    void Breaker(QAbstractButton& button, int code);
    void SetDefaultButton(QAbstractButton& button) { defaultButton_ = &button; }
    // The usual pair of an editor: `ok` accepts and is the default button, `cancel` (and Escape) rejects.
    void OkCancel(QAbstractButton& ok, QAbstractButton& cancel);
    QAbstractButton* DefaultButton() const { return defaultButton_; }
    // The control that gets the keyboard focus when the window shows.
    void SetInitialFocus(QWidget& w) { initialFocus_ = &w; }
    QWidget* InitialFocus() const { return initialFocus_; }

    // The form's design size in layout units, which becomes the size and the minimum size.
    void SetLayoutSize(int cx, int cy);
    QSize LayoutSize() const { return designSize_; }
    // Places a control at a rectangle in layout units with its anchoring.
    void Place(QWidget& w, int x, int y, int cx, int cy, HAnchor h = HAnchor::Left, VAnchor v = VAnchor::Top);
    void Place(QWidget& w, int x, int y, int cx, int cy, Span h, Span v);
    // The name its size, position and grid columns are kept under between runs.
    QString PlaceKey() const;

    // The program's own modal loop, until Break(); the UI seam calls it. While the program is
    // ending (kit::EndAll()), the window is not shown and ends at once with its close code.
    int RunEventLoop();

    // The innermost window of this kind being run, or nullptr.
    static QWidget* Innermost();

    // Escape and the window manager's close end the run as the close box does; the dialog never
    // hides itself.
    void reject() override;
    void accept() override;
    // As for any QDialog: ends the run with `code`.
    void done(int code) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct Placed {
        QWidget* widget;
        QRect rect; // pixels at the design size
        Span h;
        Span v;
    };
    void Reposition();

    QEventLoop* loop_ = nullptr;
    bool broken_ = false;
    int exitCode_ = 0;
    int closeCode_ = IDCANCEL;
    QAbstractButton* defaultButton_ = nullptr;
    QAbstractButton* rejectButton_ = nullptr;
    QWidget* initialFocus_ = nullptr;
    QSize designSize_;
    QSize designPixels_;
    std::vector<Placed> placed_;
    bool placeRestored_ = false;
    bool shown_ = false; // in this run: only a window the user saw has a place worth keeping
};

} // namespace kit
