#include "kit/ui/Seam.h"

#include "kit/ui/TopWindow.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>

namespace kit {

namespace {

QString lastFolder; // where the user last chose a file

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
        // The folder last chosen, else the user's documents: the dialog only shows it.
        const QString folder = lastFolder.isEmpty()
                                   ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                                   : lastFolder;
        const bool open = request.mode == FileRequest::Mode::Open;
        QFileDialog dialog(parent, request.title, folder, request.filter);
        dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
        dialog.setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        if (!open) {
            dialog.selectFile(request.suggested);
            // A name typed without an extension gets the one of the first filter ("*.csv").
            const QRegularExpressionMatch m =
                QRegularExpression(QStringLiteral("\\*\\.(\\w+)")).match(request.filter);
            if (m.hasMatch())
                dialog.setDefaultSuffix(m.captured(1));
        }
        const QString path = dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
        if (!path.isEmpty())
            lastFolder = QFileInfo(path).absolutePath();
        return path;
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

int UiSeam::RunDialog(QDialog&) {
    return QDialog::Rejected;
}

UiSeam& Ui() {
    return *current;
}

void SetUiSeam(UiSeam* seam) {
    current = seam ? seam : &programSeam;
}

QString SelectFileOpen(const QString& title, const QString& filter) {
    return Ui().ChooseFile({FileRequest::Mode::Open, title, filter, {}});
}

QString SelectFileSave(const QString& title, const QString& filter, const QString& suggested) {
    return Ui().ChooseFile({FileRequest::Mode::Save, title, filter, suggested});
}

} // namespace kit
