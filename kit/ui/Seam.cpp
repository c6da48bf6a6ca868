#include "kit/ui/Seam.h"

#include "kit/ui/MainWindow.h"
#include "kit/ui/TopWindow.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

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

    int RunDialog(QDialog& dialog) override {
        return TopWindow::IsEnding() ? QDialog::Rejected : dialog.exec();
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

UiSeam& Ui() {
    return *current;
}

void SetUiSeam(UiSeam* seam) {
    current = seam ? seam : &programSeam;
}

} // namespace kit
