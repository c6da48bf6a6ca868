/*
 * Asks for file names through one replaceable object. Both helper functions pack their arguments
 * into a FileRequest and pass it to the current seam, which is ProgramFiles with its modal
 * QFileDialog unless SetFileSeam() has put another in its place.
 */
#include "kit/ui/FileSeam.h"

#include "kit/ui/TopWindow.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace kit {

namespace {

class ProgramFiles : public FileSeam {
public:
    QStringList Choose(const FileRequest& request) override {
        // Once the program is ending no dialog opens, and callers get the same empty list as for a
        // cancel.
        if (TopWindow::IsEnding())
            return {};
        QFileDialog dialog(QApplication::activeWindow(), request.title, folder_, request.filter);
        if (request.mode == FileRequest::Mode::Save) {
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            dialog.setFileMode(QFileDialog::AnyFile);
            dialog.setDefaultSuffix(request.suffix);
            dialog.selectFile(request.suggested);
        } else {
            dialog.setFileMode(QFileDialog::ExistingFiles);
        }
        if (dialog.exec() != QDialog::Accepted)
            return {};
        const QStringList chosen = dialog.selectedFiles();
        // Only an accepted dialog moves the folder: choosing /a/b.jpg makes the next one open in
        // /a.
        if (!chosen.isEmpty())
            folder_ = QFileInfo(chosen.front()).absolutePath();
        return chosen;
    }

private:
    // The next dialog opens where the last one was left, for the life of the program.
    QString folder_ = QDir::homePath();
};

ProgramFiles programFiles;
FileSeam* current = &programFiles;

} // namespace

FileSeam& Files() {
    return *current;
}

// Only the pointer is kept, so the seam must stay alive until another one, or nullptr, replaces
// it.
void SetFileSeam(FileSeam* seam) {
    current = seam ? seam : &programFiles;
}

QStringList ChooseFilesToOpen(const QString& title, const QString& filter) {
    return Files().Choose({FileRequest::Mode::OpenFiles, title, filter, {}, {}});
}

QString ChooseFileToSave(const QString& title, const QString& filter, const QString& suggested,
                         const QString& suffix) {
    const QStringList chosen = Files().Choose({FileRequest::Mode::Save, title, filter, suggested, suffix});
    return chosen.isEmpty() ? QString() : chosen.front();
}

} // namespace kit
