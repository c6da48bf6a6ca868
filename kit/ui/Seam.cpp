#include "kit/ui/Seam.h"

#include "kit/ui/TopWindow.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace kit {

namespace {

class ProgramSeam : public UiSeam {
public:
    int RunModal(TopWindow& window) override { return window.RunEventLoop(); }

    int Prompt(const PromptRequest& request) override {
        if (TopWindow::IsEnding())
            return -1;
        QMessageBox box(QApplication::activeWindow());
        box.setWindowTitle(request.title);
        box.setText(request.text);
        if (!request.details.isEmpty())
            box.setInformativeText(request.details);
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
            box.setDefaultButton(buttons.front());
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
};

ProgramSeam programSeam;
UiSeam* current = &programSeam;

} // namespace

QString UiSeam::ChooseFile(const FileRequest&) {
    return {};
}

UiSeam& Ui() {
    return *current;
}

void SetUiSeam(UiSeam* seam) {
    current = seam ? seam : &programSeam;
}

} // namespace kit
