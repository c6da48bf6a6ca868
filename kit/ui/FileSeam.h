#pragma once

#include <QString>
#include <QStringList>

namespace kit {

// What a file dialog is asked for.
struct FileRequest {
    enum class Mode { OpenFiles, Save };
    Mode mode = Mode::OpenFiles;
    QString title;
    QString filter;    // as QFileDialog takes it, e.g. "Pictures (*.jpg *.png)"
    QString suggested; // the file name offered when saving
    QString suffix;    // added to a name typed without one when saving, e.g. "jpg"
};

// The one place every file dialog passes through. The program's own seam shows Qt's dialog;
// tests install one that answers with paths.
class FileSeam {
public:
    virtual ~FileSeam() = default;
    // The chosen paths, none when cancelled; a save gives at most one.
    virtual QStringList Choose(const FileRequest& request) = 0;
};

FileSeam& Files();
// nullptr puts the program's own seam back.
void SetFileSeam(FileSeam* seam);

// Existing files to read, several at once.
QStringList ChooseFilesToOpen(const QString& title, const QString& filter);
// A file to write, the dialog asking before it replaces one; empty when cancelled.
QString ChooseFileToSave(const QString& title, const QString& filter, const QString& suggested,
                         const QString& suffix = {});

} // namespace kit
