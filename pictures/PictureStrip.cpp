/*
 * Shows one board's or entry's pictures and carries each change straight to the database. Files,
 * drops and pastes all become PictureSource values and enter through Add(). Worker threads prepare
 * them, while the window's thread stores the results strictly in batch order, one per turn of the
 * event loop, and launches more as it goes. That pipeline shares batch_, work_ and next_, which
 * the window's thread alone touches. Pictures are stored under the board and entry current at that
 * moment, so a running batch must be finished before either changes.
 */
#include "pictures/PictureStrip.h"

#include "kit/sql/Session.h"
#include "kit/ui/Prompts.h"
#include "kit/ui/Seam.h"
#include "kit/ui/WindowPlace.h" // kit::Zx, kit::Zy
#include "pictures/PictureModel.h"
#include "pictures/PictureStore.h"
#include "pictures/PictureViewer.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QListView>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QThreadPool>
#include <QTimer>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>

namespace {

// A few threads only: a photo being decoded takes tens of megabytes, and the window keeps a core.
QThreadPool& Workers() {
    // Set up once, on the first call. With 8 cores 7 threads would be left, which the clamp cuts
    // to 4; with a single core 0 is raised to 1, so pictures are still read.
    static QThreadPool pool;
    static const bool sized = [] {
        pool.setMaxThreadCount(std::clamp(QThread::idealThreadCount() - 1, 1, 4));
        return true;
    }();
    (void)sized;
    return pool;
}

// Tried in this order by SourcesOf(); the first type with any bytes is taken.
const char* const ImageTypes[] = {"image/png", "image/jpeg", "image/webp"};

} // namespace

// The controls come first, as the actions are attached to the view, and Show(0) needs both: it
// fills the model and sets the state of the button and the action.
PictureStrip::PictureStrip(QWidget& host, kit::Session& session) : QWidget(&host), session_(session) {
    auto* fill = new QGridLayout(&host);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(this);
    setObjectName(QStringLiteral("PictureStrip"));
    setAccessibleName(tr("Pictures"));
    setAcceptDrops(true);
    BuildControls();
    BuildActions();
    Show(0);
}

// The session must outlive the strip, because the destructor may still write to it. The child
// widgets are alive here too: QWidget deletes them after this body has run.
PictureStrip::~PictureStrip() {
    // Pictures still being read when the window closes are stored all the same.
    FinishAdding();
}

void PictureStrip::BuildControls() {
    view_ = new QListView(this);
    view_->setObjectName(QStringLiteral("LV_Pictures"));
    view_->setAccessibleName(tr("Pictures"));
    model_ = new PictureModel(this);
    model_->WhenCaption = [this](int64_t id, const QString& caption) { return WriteCaption(id, caption); };
    // If the scaling left these numbers as they are and a line of text were 16 high, the cell
    // would be 104 wide and 56 + 32 + 6 = 94 high.
    const int side = kit::Zy(56);
    // Room for a caption of two lines under each thumbnail.
    const QSize cell(side + kit::Zx(48), side + 2 * view_->fontMetrics().height() + kit::Zy(6));
    model_->SetCellSize(side, cell);
    view_->setModel(model_);
    view_->setViewMode(QListView::IconMode);
    view_->setFlow(QListView::LeftToRight);
    view_->setWrapping(false);
    view_->setMovement(QListView::Static);
    view_->setIconSize(QSize(side, side));
    view_->setGridSize(cell);
    view_->setTextElideMode(Qt::ElideRight);
    view_->setWordWrap(true);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    // A double click is left out of the edit triggers, since it opens the viewer.
    view_->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    view_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(view_, &QListView::doubleClicked, this,
            [this](const QModelIndex& index) { OpenViewer(index.row()); });

    addButton_ = new QPushButton(this);
    addButton_->setAutoDefault(false);
    addButton_->setText(tr("Add pictures…"));
    addButton_->setObjectName(QStringLiteral("BTN_AddPictures"));
    removeButton_ = new QPushButton(this);
    removeButton_->setAutoDefault(false);
    removeButton_->setText(tr("Remove picture"));
    removeButton_->setObjectName(QStringLiteral("BTN_RemovePicture"));
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("PB_Adding"));
    progress_->setAccessibleName(tr("Pictures being added"));
    progress_->setFormat(tr("%v of %m"));
    progress_->hide();
    connect(addButton_, &QPushButton::clicked, this, &PictureStrip::AddFiles);
    connect(removeButton_, &QPushButton::clicked, this, &PictureStrip::RemoveCurrent);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(view_, 0, 0, 4, 1);
    grid->addWidget(addButton_, 0, 1);
    grid->addWidget(removeButton_, 1, 1);
    grid->addWidget(progress_, 2, 1);
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(0, 1);
}

void PictureStrip::BuildActions() {
    // On the strip's context menu, with their keys while the strip has the focus.
    const auto action = [this](const QString& text, const QKeySequence& key, auto handler) {
        auto* a = new QAction(text, view_);
        a->setShortcut(key);
        // Keys work only while the view itself has the focus. In the caption editor, a child of
        // the view, Delete and Paste therefore act on the text and not on the pictures.
        a->setShortcutContext(Qt::WidgetShortcut);
        connect(a, &QAction::triggered, this, handler);
        view_->addAction(a);
        return a;
    };
    action(tr("Open"), QKeySequence(Qt::Key_Return),
           [this] { OpenViewer(view_->currentIndex().row()); });
    action(tr("Edit caption"), QKeySequence(Qt::Key_F2), [this] {
        if (view_->currentIndex().isValid())
            view_->edit(view_->currentIndex());
    });
    action(tr("Add pictures…"), QKeySequence(), [this] { AddFiles(); });
    action(tr("Paste picture"), QKeySequence::Paste, [this] { Paste(); });
    removeAction_ =
        action(tr("Remove picture"), QKeySequence::Delete, [this] { RemoveCurrent(); });
    view_->setContextMenuPolicy(Qt::ActionsContextMenu);
    // Connected after BuildControls() has set the model, because setModel() gives the view a new
    // selection model and a connection to the earlier one would not follow.
    connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { UpdateButtons(); });
}

void PictureStrip::UpdateButtons() {
    const bool current = view_->currentIndex().isValid();
    removeButton_->setEnabled(current);
    removeAction_->setEnabled(current);
}

bool PictureStrip::Show(int64_t pcbId, int64_t entryId) {
    // Must come before the ids change: Store() writes with pcbId_ and entryId_, so pictures still
    // in work would otherwise land under the new board. It may also set changed_, which is reset
    // below for the same reason.
    FinishAdding();
    pcbId_ = pcbId;
    // An entry means nothing without its board, so board 0 forces entry 0.
    entryId_ = pcbId == 0 ? 0 : entryId;
    changed_ = false;
    std::vector<PictureThumb> pictures;
    const bool read = pcbId_ == 0 || PictureStore::ReadThumbs(session_, pcbId_, entryId_, pictures);
    model_->SetPictures(std::move(pictures));
    setEnabled(pcbId_ != 0);
    UpdateButtons();
    return read;
}

// ---- adding

void PictureStrip::AddFiles() {
    if (!IsOwned())
        return;
    const QStringList paths = kit::SelectFilesOpen(
        tr("Add pictures"), folder_,
        tr("Pictures (*.jpg *.jpeg *.png *.webp *.JPG *.JPEG *.PNG *.WEBP);;All files (*)"));
    // Kept for every strip in the program, as folder_ is static. A cancelled dialog gives no
    // paths, leaves the folder alone and ends in Add(), which ignores an empty list.
    if (!paths.isEmpty())
        folder_ = QFileInfo(paths.front()).absolutePath();
    std::vector<PictureSource> sources;
    for (const QString& path : paths)
        sources.push_back({QFileInfo(path).fileName(), path, {}, {}});
    Add(std::move(sources));
}

// Goes from the most faithful source to the least: local files, then encoded bytes, then a bare
// image. An empty result means there is nothing to add, and both the drag and the paste handlers
// rely on that.
std::vector<PictureSource> PictureStrip::SourcesOf(const QMimeData& data) {
    std::vector<PictureSource> sources;
    if (data.hasUrls()) {
        for (const QUrl& url : data.urls())
            if (url.isLocalFile())
                sources.push_back({QFileInfo(url.toLocalFile()).fileName(), url.toLocalFile(), {}, {}});
        // Links that are not local files, as in a drag from a web page, give no source here, so
        // the data is searched for image bytes next.
        if (!sources.empty())
            return sources;
    }
    const QString name = tr("Pasted picture");
    // The bytes as the other program gave them are kept rather than a copy made from the image.
    for (const char* type : ImageTypes) {
        const QByteArray bytes = data.data(QLatin1String(type));
        if (!bytes.isEmpty())
            return {{name, {}, bytes, {}}};
    }
    if (data.hasImage()) {
        const QImage image = qvariant_cast<QImage>(data.imageData());
        if (!image.isNull())
            return {{name, {}, {}, image}};
    }
    return {};
}

void PictureStrip::Paste() {
    if (!IsOwned())
        return;
    const QMimeData* clip = QApplication::clipboard()->mimeData();
    std::vector<PictureSource> sources = clip ? SourcesOf(*clip) : std::vector<PictureSource>();
    if (sources.empty()) {
        kit::PromptOK(tr("There is no picture on the clipboard."));
        return;
    }
    Add(std::move(sources));
}

void PictureStrip::dragEnterEvent(QDragEnterEvent* event) {
    if (IsOwned() && event->mimeData() && !SourcesOf(*event->mimeData()).empty())
        event->acceptProposedAction();
}

void PictureStrip::dragMoveEvent(QDragMoveEvent* event) {
    event->acceptProposedAction();
}

void PictureStrip::dropEvent(QDropEvent* event) {
    if (!IsOwned() || !event->mimeData())
        return;
    std::vector<PictureSource> sources = SourcesOf(*event->mimeData());
    if (sources.empty())
        return;
    event->acceptProposedAction();
    Add(std::move(sources));
}

void PictureStrip::Add(std::vector<PictureSource> sources) {
    if (!IsOwned() || sources.empty())
        return;
    // One batch runs at a time. Later pictures queue behind it and become a batch of their own in
    // EndAdding(), so the order in which they were added is kept.
    if (adding_) {
        waiting_.insert(waiting_.end(), sources.begin(), sources.end());
        return;
    }
    Start(std::move(sources));
}

void PictureStrip::Start(std::vector<PictureSource> sources) {
    adding_ = true;
    next_ = 0;
    failures_.clear();
    work_.clear();
    batch_ = std::move(sources);
    progress_->setRange(0, static_cast<int>(batch_.size()));
    progress_->setValue(0);
    // A single picture shows no bar.
    progress_->setVisible(batch_.size() > 1);
    Launch();
}

// Keeps the pool fed up to a window ahead of the next picture to store. With 4 threads `ahead` is
// 8: at next_ 0 pictures 0 to 7 are launched, and storing picture 0 lets picture 8 start. Called
// again after each store, it launches nothing while the window is full.
void PictureStrip::Launch() {
    const size_t ahead = 2 * static_cast<size_t>(Workers().maxThreadCount());
    // work_.size() is also the index of the next source to launch. The source is moved out of
    // batch_ but its slot stays, so batch_.size() remains the full count that StoreReady()
    // compares with.
    while (work_.size() < batch_.size() && work_.size() < next_ + ahead)
        work_.push_back(QtConcurrent::run(&Workers(), [this, s = std::move(batch_[work_.size()])] {
            PreparedPicture picture = PictureFile::Prepare(s);
            // The window's thread stores it: the database is only written from there. The strip
            // outlives this call, as it waits for every picture before it goes.
            QMetaObject::invokeMethod(this, &PictureStrip::ScheduleStore, Qt::QueuedConnection);
            return picture;
        }));
}

void PictureStrip::ScheduleStore() {
    // One picture per turn of the event loop, after the input that waits: each write waits for
    // the disk, and the window answers its user in between.
    if (storeScheduled_)
        return;
    storeScheduled_ = true;
    QTimer::singleShot(0, this, [this] {
        storeScheduled_ = false;
        StoreReady();
    });
}

void PictureStrip::StoreReady() {
    // Only the picture at next_ may be stored, however many later ones are done. The checks also
    // make a late call harmless, such as a timer that fires after FinishAdding() has emptied the
    // batch.
    if (adding_ && next_ < work_.size() && work_[next_].isFinished()) {
        const PreparedPicture picture = work_[next_].result();
        work_[next_] = {}; // the picture's bytes are let go once stored
        // Moves on before Store(), which emits PicturesChanged: a receiver that calls
        // FinishAdding() then meets the following picture and not this one twice.
        ++next_;
        Store(picture);
        progress_->setValue(static_cast<int>(next_));
        Launch();
        // A picture that finished early has already used up its own call. If picture 2 is done
        // before picture 1, its call finds nothing to store, and this line gets it stored once 1
        // is through.
        if (next_ < work_.size() && work_[next_].isFinished())
            ScheduleStore();
    }
    if (adding_ && next_ == batch_.size())
        EndAdding();
}

void PictureStrip::Store(const PreparedPicture& picture) {
    // A picture that can't be used is noted and passed over, so the rest of the batch goes on.
    if (!picture.IsGood()) {
        failures_ << tr("%1: %2").arg(picture.name, picture.error);
        return;
    }
    // Clears older errors, so that the reason given below belongs to this write.
    session_.ClearError();
    kit::WriteOutcome outcome = kit::WriteOutcome::Failed;
    const int64_t id = PictureStore::Add(session_, pcbId_, entryId_, picture, &outcome);
    if (id == 0) {
        const QString why = outcome == kit::WriteOutcome::OwnerRemoved ? tr("the board was removed meanwhile")
                            : outcome == kit::WriteOutcome::Removed    ? tr("the entry was removed meanwhile")
                                                                       : session_.GetLastError();
        failures_ << tr("%1: it could not be stored (%2).").arg(picture.name, why);
        session_.ClearError();
        return;
    }
    model_->Append({id, {}, picture.thumb, picture.width, picture.height});
    view_->scrollTo(model_->index(model_->Count() - 1));
    changed_ = true;
    emit PicturesChanged();
}

void PictureStrip::EndAdding() {
    adding_ = false;
    work_.clear();
    batch_.clear();
    progress_->hide();
    const QStringList failures = std::exchange(failures_, {});
    if (!failures.isEmpty())
        kit::PromptOK((failures.size() == 1 ? tr("This picture was not added:")
                                            : tr("These pictures were not added:")) +
                      QStringLiteral("\n\n") + failures.join(QLatin1Char('\n')));
    // Sets adding_ again, so FinishAdding() keeps looping until the queued pictures are stored
    // too.
    if (!waiting_.empty())
        Start(std::exchange(waiting_, {}));
}

// Blocks the window's thread and needs no event loop, which lets the destructor use it. Each round
// waits for the pictures launched so far, then StoreReady() stores one and launches more, until
// EndAdding() clears adding_.
void PictureStrip::FinishAdding() {
    while (adding_) {
        for (size_t i = next_; i < work_.size(); ++i)
            work_[i].waitForFinished();
        StoreReady();
    }
}

// ---- the pictures shown

bool PictureStrip::WriteCaption(int64_t id, const QString& caption) {
    session_.ClearError();
    const kit::WriteOutcome outcome = PictureStore::SetCaption(session_, pcbId_, entryId_, id, caption);
    // The write has been made by now; the lambda merely hands over its outcome. The result goes
    // back to the model, where false keeps the caption shown before.
    return kit::PromptWrite([outcome] { return outcome; }, {}, [this] {
        kit::PromptFailure(tr("The caption could not be changed."), session_);
    });
}

void PictureStrip::RemoveCurrent() {
    const QModelIndex current = view_->currentIndex();
    // Nothing is removed without a current picture and a yes from the user.
    if (!current.isValid() || !kit::PromptYesNoSafe(tr("Remove picture ?")))
        return;
    session_.ClearError();
    const kit::WriteOutcome outcome =
        PictureStore::Remove(session_, pcbId_, entryId_, model_->At(current.row()).id);
    if (outcome != kit::WriteOutcome::Done) {
        kit::PromptWrite([outcome] { return outcome; }, {}, [this] {
            kit::PromptFailure(tr("The picture could not be removed."), session_);
        });
        // A picture removed meanwhile is gone from the strip too.
        if (outcome != kit::WriteOutcome::Removed)
            return;
    }
    changed_ = true;
    // The row is taken before SetPictures() replaces the list that `current` points into.
    // Afterwards the same row holds the following picture; with four pictures, removing row 3
    // leaves three and selects min(3, 2) = 2.
    const int row = current.row();
    std::vector<PictureThumb> pictures;
    PictureStore::ReadThumbs(session_, pcbId_, entryId_, pictures);
    model_->SetPictures(std::move(pictures));
    if (model_->Count() > 0)
        view_->setCurrentIndex(model_->index(std::min(row, model_->Count() - 1)));
    // With no picture left no current index is set above, so the buttons are updated here.
    UpdateButtons();
    emit PicturesChanged();
}

void PictureStrip::OpenViewer(int row) {
    // Also covers Return pressed with no current picture, where the row is -1.
    if (row < 0 || row >= model_->Count())
        return;
    std::vector<PictureViewer::Item> items;
    // The viewer gets copies of the ids, captions and sizes, and reads the image bytes itself by
    // id.
    for (int i = 0; i < model_->Count(); ++i)
        items.push_back({model_->At(i).id, model_->At(i).caption, model_->At(i).width, model_->At(i).height});
    PictureViewer viewer(session_, std::move(items), row);
    kit::Exec(viewer);
}
