/*
 * Shows one stored picture at a time in a dialog, with its caption, size and zoom, and saves it to
 * a file. ShowPicture() is the centre: it reads the original bytes into bytes_ and gives the
 * decoded image to the canvas. Saving later writes those same bytes, so the file is not a
 * re-encoded copy. The list of pictures is handed over at construction, while the bytes come from
 * the session on each change of picture, so a picture removed in between shows a message.
 */
#include "pictures/PictureViewer.h"

#include "kit/sql/Session.h"
#include "kit/ui/Prompts.h"
#include "kit/ui/WindowPlace.h"
#include "pictures/PictureCanvas.h"
#include "pictures/PictureFile.h"
#include "pictures/PictureStore.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QShortcut>
#include <cmath>

PictureViewer::PictureViewer(kit::Session& session, std::vector<Item> items, int index, QWidget* parent)
    : QDialog(parent), session_(session), items_(std::move(items)) {
    // The widgets must exist before the first picture is shown, as ShowPicture() fills them.
    CtrlLayout();
    ShowPicture(index);
}

PictureViewer::~PictureViewer() = default;

void PictureViewer::CtrlLayout() {
    setWindowTitle(tr("Picture"));
    canvas_ = new PictureCanvas(this);
    canvas_->setObjectName(QStringLiteral("PC_Picture"));
    canvas_->setAccessibleName(tr("Picture"));
    caption_ = new QLabel(this);
    caption_->setObjectName(QStringLiteral("L_Caption"));
    caption_->setTextFormat(Qt::PlainText);
    zoom_ = new QLabel(this);
    zoom_->setObjectName(QStringLiteral("L_Zoom"));
    zoom_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    save_ = new QPushButton(tr("Save as…"), this);
    save_->setObjectName(QStringLiteral("BTN_SaveAs"));
    close_ = new QPushButton(tr("Close"), this);
    close_->setObjectName(QStringLiteral("BTN_Close"));
    // The picture takes all the room; its caption, the zoom and the buttons along the bottom.
    auto* grid = new QGridLayout(this);
    grid->addWidget(canvas_, 0, 0, 1, 4);
    grid->addWidget(caption_, 1, 0);
    grid->addWidget(zoom_, 1, 1);
    grid->addWidget(save_, 1, 2);
    grid->addWidget(close_, 1, 3);
    grid->setRowStretch(0, 1);
    grid->setColumnStretch(0, 1);
    // A photo deserves the room: most of the screen.
    resize(kit::ScreenShare(*this, 0.8));
    connect(save_, &QPushButton::clicked, this, &PictureViewer::SaveAs);
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);
    // The arrow keys are the pictures': a click on a button leaves the focus on the picture.
    for (QPushButton* b : {save_, close_}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
    }
    auto* saveKey = new QShortcut(QKeySequence::Save, this);
    connect(saveKey, &QShortcut::activated, this, &PictureViewer::SaveAs);
    // The button only names the key; the shortcut above does the work. The text follows the
    // platform, for instance Ctrl+S.
    save_->setToolTip(QKeySequence(QKeySequence::Save).toString(QKeySequence::NativeText));
    close_->setToolTip(QKeySequence(Qt::Key_Escape).toString(QKeySequence::NativeText));
    connect(canvas_, &PictureCanvas::ScaleChanged, this, &PictureViewer::ShowZoom);
    canvas_->setFocus();
}

void PictureViewer::ShowPicture(int index) {
    // An index outside the list is ignored, and asking for the picture already shown does not read
    // it again.
    if (index < 0 || index >= static_cast<int>(items_.size()) || index == index_)
        return;
    index_ = index;
    const Item& item = items_[static_cast<size_t>(index)];
    // Cleared before the read, so that an error found below can only come from this picture.
    session_.ClearError();
    bytes_ = PictureStore::ReadImage(session_, item.id);
    const QImage image = PictureFile::Decode(bytes_);
    // A picture the file could not give is not one that was removed: the user is told which.
    const QString missing = session_.WasError() ? tr("This picture could not be read from the database.")
                                                : tr("This picture is no longer in the database.");
    session_.ClearError();
    // Empty bytes mean the picture is gone or unreadable; bytes that are present but would not
    // decode get the other message.
    canvas_->SetImage(image, bytes_.isEmpty() ? missing : tr("This picture could not be shown."));
    QString text = tr("%1 of %2 · %3 × %4 pixels")
                       .arg(index + 1)
                       .arg(items_.size())
                       .arg(item.width)
                       .arg(item.height);
    // Both values go in with one arg() call, so a "%2" typed in a caption stays as text and is not
    // replaced.
    if (!item.caption.isEmpty())
        text = tr("%1 · %2").arg(item.caption, text);
    caption_->setText(text);
    // Depends on the bytes and not on the decoded image: a picture that can't be shown can still
    // be saved.
    save_->setEnabled(!bytes_.isEmpty());
    emit pictureShown(index);
}

void PictureViewer::ShowZoom() {
    if (canvas_->Image().isNull()) {
        zoom_->clear();
        return;
    }
    // Rounded to whole percents: a scale of 0.667 shows as 67 %.
    const QString percent = tr("%1 %").arg(std::lround(canvas_->Scale() * 100));
    zoom_->setText(canvas_->IsFitted() ? tr("Fitted, %1").arg(percent) : percent);
}

void PictureViewer::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_PageUp:
        Previous();
        return;
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_PageDown:
        Next();
        return;
    // Equal counts as plus, since on many keyboards the two share a key. One step in and one step
    // out cancel, as 1.25 × (1 / 1.25) is 1.
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        canvas_->Zoom(1.25);
        return;
    case Qt::Key_Minus:
        canvas_->Zoom(1 / 1.25);
        return;
    case Qt::Key_0:
    case Qt::Key_Asterisk:
        canvas_->Fit();
        return;
    default:
        // Other keys go to QDialog, which closes on Escape as the Close button's tooltip says.
        QDialog::keyPressEvent(event);
    }
}

// Turns the caption into a file name: "R12: top/left" becomes "R12_ top_left" plus the extension.
// A picture without a caption is named after its id.
QString PictureViewer::SuggestedName() const {
    const Item& item = items_[static_cast<size_t>(index_)];
    QString name = item.caption.isEmpty() ? tr("Picture %1").arg(item.id) : item.caption;
    // A caption is not a path: nothing in it may lead the file elsewhere or be refused by a system.
    for (QChar& c : name)
        if (c < QLatin1Char(' ') || QStringLiteral("/\\:*?\"<>|").contains(c))
            c = QLatin1Char('_');
    // A leading dot would make the file hidden on Unix-like systems.
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    // Trimmed after the cut, which may leave a space at the end. The extension is added later, so
    // a long caption can't push it out.
    name = name.left(120).trimmed();
    // A caption of dots or spaces alone has nothing left by now, and falls back to the id.
    if (name.isEmpty())
        name = tr("Picture %1").arg(item.id);
    return name + PictureFile::Extension(bytes_);
}

namespace {
// Shared by all viewers while the program runs.
QString folder = QDir::homePath(); // where the last picture was saved, for the next one
} // namespace

void PictureViewer::SaveAs() {
    // The save shortcut reaches this method even while the button is disabled, so the check is
    // needed here as well.
    if (bytes_.isEmpty())
        return;
    // Extension() starts with a dot, which is dropped for the filter: ".png" gives "PNG picture
    // (*.png)".
    const QString extension = PictureFile::Extension(bytes_).mid(1);
    const QString path = kit::SelectFileSave(
        tr("Save picture"), QDir(folder).filePath(SuggestedName()),
        tr("%1 picture (*.%2);;All files (*)").arg(extension.toUpper(), extension));
    canvas_->setFocus(); // back from the file dialog, the arrow keys are the pictures' again
    if (path.isEmpty())
        return;
    folder = QFileInfo(path).absolutePath();
    // QSaveFile writes to a temporary file and replaces the target in commit(). If opening or
    // writing fails, commit() is never reached and a file already at that path keeps its content.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes_) != bytes_.size() || !file.commit())
        kit::PromptOK(tr("The picture could not be saved as %1.\n\n%2").arg(path, file.errorString()));
}
