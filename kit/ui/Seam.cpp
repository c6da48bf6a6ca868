#include "kit/ui/Seam.h"

#include "kit/ui/MainWindow.h"
#include "kit/ui/TopWindow.h"
#include "kit/ui/WindowPlace.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <vector>

namespace kit {

namespace {

class ProgramSeam : public UiSeam {
public:
    int RunModal(TopWindow& window) override { return window.RunEventLoop(); }
    int RunMain(MainWindow& window) override { return window.RunEventLoop(); }

    int Prompt(const PromptRequest& request) override {
        if (TopWindow::IsEnding())
            return -1;
        QMessageBox box(QApplication::activeWindow());
        box.setWindowTitle(request.title);
        box.setText(request.text);
        if (!request.details.isEmpty())
            box.setInformativeText(request.details);
        if (!request.more.isEmpty())
            box.setDetailedText(request.more);
        box.setTextFormat(Qt::PlainText);
        box.setIcon(request.kind == PromptKind::Question        ? QMessageBox::Question
                    : request.kind == PromptKind::DatabaseError ? QMessageBox::Critical
                                                                : QMessageBox::Information);
        std::vector<QPushButton*> buttons;
        for (int i = 0; i < request.buttons.size(); ++i) {
            const auto role = i == 0 ? QMessageBox::AcceptRole : QMessageBox::RejectRole;
            buttons.push_back(box.addButton(request.buttons[i], role));
        }
        if (!buttons.empty()) {
            const int d = request.defaultButton;
            box.setDefaultButton(d >= 0 && d < static_cast<int>(buttons.size()) ? buttons[d]
                                                                                : buttons.front());
            box.setEscapeButton(buttons.back());
        }
        QApplication::beep();
        box.exec();
        for (size_t i = 0; i < buttons.size(); ++i)
            if (box.clickedButton() == buttons[i])
                return static_cast<int>(i);
        return -1;
    }

    QString ChooseFile(const FileRequest& request) override {
        if (TopWindow::IsEnding())
            return {};
        QWidget* parent = QApplication::activeWindow();
        return request.kind == FileDialogKind::Save
                   ? QFileDialog::getSaveFileName(parent, request.title, request.path, request.filter)
                   : QFileDialog::getOpenFileName(parent, request.title, request.path, request.filter);
    }

    QStringList ChooseFiles(const FileRequest& request) override {
        if (TopWindow::IsEnding())
            return {};
        return QFileDialog::getOpenFileNames(QApplication::activeWindow(), request.title, request.path,
                                             request.filter);
    }

    int RunDialog(QDialog& dialog) override { return ModalLoop::ExecDialog(dialog); }
};

// Tells whether a dialog was shown during its run: only a place the user saw is worth keeping.
class ShowWatch : public QObject {
public:
    explicit ShowWatch(QWidget& window) { window.installEventFilter(this); }
    bool shown = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show)
            shown = true;
        return false;
    }
};

ProgramSeam programSeam;
UiSeam* current = &programSeam;

} // namespace

QString UiSeam::ChooseFile(const FileRequest&) {
    return {};
}

QStringList UiSeam::ChooseFiles(const FileRequest&) {
    return {};
}

int UiSeam::RunMain(MainWindow&) {
    return IDCANCEL;
}

int UiSeam::RunDialog(QDialog&) {
    return QDialog::Rejected;
}

namespace {
std::vector<QPointer<QDialog>> runningDialogs; // run by Exec, innermost last

// Whether `window` was opened, directly or through others, by `owner`.
bool OwnedBy(const QWidget& window, const QWidget& owner) {
    for (const QWidget* w = window.parentWidget(); w; w = w->parentWidget())
        if (w == &owner)
            return true;
    return false;
}
} // namespace

int Exec(QDialog& dialog) {
    if (auto* window = qobject_cast<TopWindow*>(&dialog))
        return window->Run();
    // Owned by the window that opens it: the modal one in front, else the innermost being run
    // (a scripted run shows none as modal), else the main window.
    QWidget* opener = QApplication::activeModalWidget();
    if (!opener) {
        QWidget* older = TopWindow::Innermost();
        QWidget* dialogRun = runningDialogs.empty() ? nullptr : runningDialogs.back().data();
        opener = dialogRun && (!older || OwnedBy(*dialogRun, *older)) ? dialogRun : older;
    }
    if (!opener)
        opener = TopWindow::MainWindowWidget();
    const bool adopt = opener && opener != &dialog && !dialog.parentWidget();
    if (adopt)
        dialog.setParent(opener, dialog.windowFlags() | Qt::Dialog);
    const QString key = QString::fromLatin1(dialog.metaObject()->className())
                            .replace(QLatin1String("::"), QLatin1String("_"));
    RestorePlace(dialog, key, QSize());
    FitOnScreen(dialog, QSize());
    ShowWatch watch(dialog);
    runningDialogs.emplace_back(&dialog);
    const int code = Ui().RunDialog(dialog);
    runningDialogs.pop_back();
    dialog.removeEventFilter(&watch);
    if (watch.shown)
        KeepPlace(dialog, key);
    if (adopt) {
        // Afterwards it is on its own again: a dialog kept by its caller never dies with its opener.
        dialog.hide();
        dialog.setParent(nullptr, dialog.windowFlags());
    }
    if (runningDialogs.empty())
        TopWindow::DialogEnded(); // the main window shows what the dialog changed
    return code;
}

UiSeam& Ui() {
    return *current;
}

void SetUiSeam(UiSeam* seam) {
    current = seam ? seam : &programSeam;
}

} // namespace kit
