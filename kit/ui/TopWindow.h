#pragma once

#include <QRect>
#include <QWidget>
#include <functional>
#include <vector>

class QAbstractButton;
class QEventLoop;

namespace kit {

enum { IDOK = 1, IDCANCEL = 2 };

// How a control follows the window's edges when the window is resized.
enum class HAnchor { Left, Right, Both };
enum class VAnchor { Top, Bottom, Both };

// Layout units at the design size, scaled with the user-interface font.
int Zx(int units);
int Zy(int units);

// A top-level window run as a modal loop. Run() goes through the UI seam; Break() ends the loop
// with a code. Enter clicks the default button (unless the focused control keeps Enter for
// itself), Escape the rejecting one; the close box ends the loop with the close code.
class TopWindow : public QWidget {
    Q_OBJECT
public:
    TopWindow();
    ~TopWindow() override;

    void Title(const QString& title) { setWindowTitle(title); }
    QString GetTitle() const { return windowTitle(); }

    int Run();
    void Break(int code = IDCANCEL);
    // Ends with code once every value control of the window accepts its content and WhenAccept
    // (if set) agrees; otherwise tells the user what is wrong, focuses the control, and keeps the
    // window open.
    bool AcceptBreak(int code = IDOK);
    // Stores what the window holds before it closes; false keeps it open with everything as typed
    // (it has told the user why).
    std::function<bool()> WhenAccept;
    bool IsBroken() const { return broken_; }
    int GetExitCode() const { return exitCode_; }

    void Acceptor(QAbstractButton& button, int code = IDOK);
    void Rejector(QAbstractButton& button, int code = IDCANCEL);
    void Breaker(QAbstractButton& button, int code);
    void SetDefaultButton(QAbstractButton& button) { defaultButton_ = &button; }
    // The usual pair of an editor: `ok` accepts and is the default button, `cancel` (and Escape) rejects.
    void OkCancel(QAbstractButton& ok, QAbstractButton& cancel);
    QAbstractButton* DefaultButton() const { return defaultButton_; }
    void SetCloseCode(int code) { closeCode_ = code; }
    // The control that gets the keyboard focus when the window shows.
    void SetInitialFocus(QWidget& w) { initialFocus_ = &w; }
    QWidget* InitialFocus() const { return initialFocus_; }

    // The form's design size in layout units, which becomes the size and the minimum size.
    void SetLayoutSize(int cx, int cy);
    QSize LayoutSize() const { return designSize_; }
    // Places a control at a rectangle in layout units with its anchoring.
    void Place(QWidget& w, int x, int y, int cx, int cy, HAnchor h = HAnchor::Left, VAnchor v = VAnchor::Top);

    // The program's own modal loop; the UI seam calls it.
    int RunEventLoop();

    // Ends every running loop, innermost first, as their close boxes would, closing any open
    // menu or message box; until the outermost loop has returned, a window that is run ends at
    // once and a box is answered as closed. For ending the program when the system asks.
    static void EndAll();
    static bool IsEnding();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct Placed {
        QWidget* widget;
        QRect rect; // pixels at the design size
        HAnchor h;
        VAnchor v;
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
};

} // namespace kit
