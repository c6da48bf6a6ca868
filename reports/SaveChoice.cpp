/*
 * Runs the save and open dialogs around one remembered folder: a path chosen in either sets where
 * the next dialog of both kinds starts, and a cancelled dialog leaves that folder as it was.
 */
#include "reports/SaveChoice.h"

#include "kit/ui/Prompts.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString lastFolder; // for the life of the program

QString Folder() {
    return lastFolder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                                : lastFolder;
}

} // namespace

QString ChooseSavePath(const QString& title, const QString& filter, const QString& name,
                       const QString& suffix) {
    QString path = kit::SelectFileSave(title, QDir(Folder()).filePath(name), filter);
    if (path.isEmpty())
        return {};
    lastFolder = QFileInfo(path).absolutePath();
    // With the suffix "png", a typed "chart" becomes "chart.png", while "chart.txt" stays as it
    // is. The folder is already remembered here, so refusing the replacement still moves the next
    // dialog there.
    if (QFileInfo(path).suffix().isEmpty()) {
        // The dialog asked about the name as typed; the file written is another.
        path += QLatin1Char('.') + suffix;
        if (QFileInfo::exists(path) &&
            !kit::PromptYesNo(QFileInfo(path).fileName() + QStringLiteral(" exists already. Replace it ?")))
            return {};
    }
    return path;
}

QString ChooseOpenPath(const QString& title, const QString& filter) {
    const QString path = kit::SelectFileOpen(title, Folder(), filter);
    if (!path.isEmpty())
        lastFolder = QFileInfo(path).absolutePath();
    return path;
}
