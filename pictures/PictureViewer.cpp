#include "pictures/PictureViewer.h"

#include "kit/sql/Session.h"
#include "kit/ui/Button.h"
#include "kit/ui/Prompts.h"
#include "kit/ui/WindowPlace.h"
#include "pictures/PictureCanvas.h"
#include "pictures/PictureFile.h"
#include "pictures/PictureStore.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QShortcut>
#include <cmath>

PictureViewer::PictureViewer(std::vector<Item> items, int index) : items_(std::move(items)) {
    CtrlLayout();
    ShowPicture(index);
}

PictureViewer::~PictureViewer() = default;

void PictureViewer::CtrlLayout() {
    using kit::HAnchor;
    using kit::VAnchor;
    Title(QStringLiteral("Picture"));
    SetLayoutSize(640, 480);
    // A photo deserves the room: most of the screen.
    resize(size().expandedTo(kit::ScreenShare(*this, 0.8)));
    canvas_ = new PictureCanvas(this);
    canvas_->setObjectName(QStringLiteral("PC_Picture"));
    caption_ = new QLabel(this);
    caption_->setObjectName(QStringLiteral("L_Caption"));
    caption_->setTextFormat(Qt::PlainText);
    zoom_ = new QLabel(this);
    zoom_->setObjectName(QStringLiteral("L_Zoom"));
    zoom_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    save_ = new kit::Button(this);
    save_->setText(QStringLiteral("Save as…"));
    save_->setObjectName(QStringLiteral("BTN_SaveAs"));
    close_ = new kit::Button(this);
    close_->setText(QStringLiteral("Close"));
    close_->setObjectName(QStringLiteral("BTN_Close"));
    Place(*canvas_, 0, 0, 640, 444, HAnchor::Both, VAnchor::Both);
    Place(*caption_, 8, 450, 376, 24, HAnchor::Both, VAnchor::Bottom);
    Place(*zoom_, 388, 450, 76, 24, HAnchor::Right, VAnchor::Bottom);
    Place(*save_, 472, 450, 76, 24, HAnchor::Right, VAnchor::Bottom);
    Place(*close_, 556, 450, 76, 24, HAnchor::Right, VAnchor::Bottom);
    connect(save_, &QPushButton::clicked, this, &PictureViewer::SaveAs);
    Rejector(*close_);
    // The arrow keys are the pictures': a click on a button leaves the focus on the picture.
    save_->setFocusPolicy(Qt::NoFocus);
    close_->setFocusPolicy(Qt::NoFocus);
    auto* saveKey = new QShortcut(QKeySequence::Save, this);
    connect(saveKey, &QShortcut::activated, this, &PictureViewer::SaveAs);
    save_->setToolTip(QKeySequence(QKeySequence::Save).toString(QKeySequence::NativeText));
    close_->setToolTip(QKeySequence(Qt::Key_Escape).toString(QKeySequence::NativeText));
    connect(canvas_, &PictureCanvas::ScaleChanged, this, &PictureViewer::ShowZoom);
    SetInitialFocus(*canvas_);
}

void PictureViewer::ShowPicture(int index) {
    if (index < 0 || index >= static_cast<int>(items_.size()) || index == index_)
        return;
    index_ = index;
    const Item& item = items_[static_cast<size_t>(index)];
    bytes_ = PictureStore::ReadImage(kit::Session::Current(), item.id);
    const QImage image = PictureFile::Decode(bytes_);
    canvas_->SetImage(image, bytes_.isEmpty() ? QStringLiteral("This picture is no longer in the database.")
                                              : QStringLiteral("This picture could not be shown."));
    QString text = QStringLiteral("%1 of %2 · %3 × %4 pixels")
                       .arg(index + 1)
                       .arg(items_.size())
                       .arg(item.width)
                       .arg(item.height);
    if (!item.caption.isEmpty())
        text = item.caption + QStringLiteral(" · ") + text;
    caption_->setText(text);
    save_->setEnabled(!bytes_.isEmpty());
}

void PictureViewer::ShowZoom() {
    if (canvas_->Image().isNull()) {
        zoom_->clear();
        return;
    }
    const QString percent = QStringLiteral("%1 %").arg(std::lround(canvas_->Scale() * 100));
    zoom_->setText(canvas_->IsFitted() ? QStringLiteral("Fitted, ") + percent : percent);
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
        kit::TopWindow::keyPressEvent(event);
    }
}

QString PictureViewer::SuggestedName() const {
    const Item& item = items_[static_cast<size_t>(index_)];
    QString name = item.caption.isEmpty() ? QStringLiteral("Picture %1").arg(item.id) : item.caption;
    // A caption is not a path: nothing in it may lead the file elsewhere or be refused by a system.
    for (QChar& c : name)
        if (c < QLatin1Char(' ') || QStringLiteral("/\\:*?\"<>|").contains(c))
            c = QLatin1Char('_');
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    name = name.left(120).trimmed();
    if (name.isEmpty())
        name = QStringLiteral("Picture %1").arg(item.id);
    return name + PictureFile::Extension(bytes_);
}

namespace {
QString folder = QDir::homePath(); // where the last picture was saved, for the next one
} // namespace

void PictureViewer::SaveAs() {
    if (bytes_.isEmpty())
        return;
    const QString extension = PictureFile::Extension(bytes_).mid(1);
    const QString path = kit::SelectFileSave(
        QStringLiteral("Save picture"), QDir(folder).filePath(SuggestedName()),
        QStringLiteral("%1 picture (*.%2);;All files (*)").arg(extension.toUpper(), extension));
    canvas_->setFocus(); // back from the file dialog, the arrow keys are the pictures' again
    if (path.isEmpty())
        return;
    folder = QFileInfo(path).absolutePath();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes_) != bytes_.size() || !file.commit())
        kit::PromptOK(
            QStringLiteral("The picture could not be saved as %1.\n\n%2").arg(path, file.errorString()));
}
