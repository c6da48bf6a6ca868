#include "app/StartUp.h"

#include "app/BackupFacts.h"
#include "app/DUVO.h"
#include "app/HomeView.h"
#include "db/Backups.h"
#include "db/DefaultValues.h"
#include "db/Integrity.h"
#include "db/RemovedItems.h"
#include "db/Restore.h"
#include "db/Schema.h"
#include "kit/ui/Progress.h"
#include "kit/ui/Prompts.h"

#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>
#include <QTimer>

namespace {
StartUp* current = nullptr;

QString Names(const QStringList& names) {
    return names.join(QStringLiteral(", "));
}
} // namespace

StartUp::StartUp(const QString& path, Clock clock) : path_(path), clock_(std::move(clock)) {
    if (!clock_)
        clock_ = [] { return QDateTime::currentDateTime(); };
}

StartUp::~StartUp() {
    StopChecks();
}

StartUp* StartUp::Current() {
    return current;
}

bool StartUp::Open() {
    if (!KeepBeforeRecovery()) {
        declined_ = true;
        return false;
    }
    if (!session_.Open(path_))
        return false;
    return true;
}

// SQLite plays a journal beside the file back into it at the first read, whatever file the
// journal came from: a backup copied over the file after a crash, or another collection's journal,
// can leave it damaged. What was there is copied first, so that nothing of it can be lost.
bool StartUp::KeepBeforeRecovery() {
    bool journal = false;
    for (const char* suffix : {"-journal", "-wal"})
        journal |= QFileInfo(path_ + QLatin1String(suffix)).size() > 0;
    if (!journal || !QFileInfo(path_).isFile())
        return true;
    QString error;
    recoveryCopy_ = Backups(path_).KeepBeforeRecovery(path_, clock_(), &error);
    if (!recoveryCopy_.isEmpty())
        return true;
    return kit::PromptYesNoSafe(
        tr("The collection file has a journal beside it, which will be played back into it, and "
           "the two could not be copied first: ") +
        error + tr("\n\nOpen it all the same ?"));
}

StartUp::Next StartUp::CheckAfterRecovery() {
    if (recoveryCopy_.isEmpty())
        return Next::MainWindow;
    StartCheckResult result;
    result.problem = QuickCheck(session_, &result.details); // the first read plays the journal back
    session_.ClearError();
    if (result.problem.isEmpty())
        return Next::MainWindow;
    result.soundBackup = Backups(path_).NewestSound();
    restoreFile_ = OfferRestore(result);
    return restoreFile_.isEmpty() ? Next::MainWindow : Next::Restore;
}

StartUp::Next StartUp::Prepare() {
    const Next recovered = CheckAfterRecovery();
    if (recovered != Next::MainWindow)
        return recovered;
    if (!AcceptsReceivedObjects())
        return Next::Quit;
    const Next next = CheckBeforeUpgrade();
    if (next != Next::MainWindow)
        return next;
    const QString failure = UpgradeSchema(session_, AddedIndexesWhen::Later);
    laterIndexes_ = AddQuickIndexes(session_); // for speed only: a large file gets them after the window
    if (!failure.isEmpty())
        kit::PromptOK(tr("The collection file could not be brought up to date: ") + failure);
    InsertDefaultValues(session_);
    // Removed pictures are kept a month for "Recently removed", then their bytes go.
    if (!session_.IsReadOnly())
        RemovedItems::PurgePictures(session_, clock_().addDays(-30));
    session_.ClearError();
    return Next::MainWindow;
}

// DUVO makes neither triggers nor views: a file that has some was made or changed elsewhere, and
// a trigger runs on every change DUVO writes.
QString StartUp::ReceivedObjectsQuestion(kit::Session& session) {
    const QStringList triggers = SchemaObjects(session, QStringLiteral("trigger"));
    const QStringList views = SchemaObjects(session, QStringLiteral("view"));
    session.ClearError();
    if (triggers.isEmpty() && views.isEmpty())
        return {};
    QStringList lines;
    if (!triggers.isEmpty())
        lines << tr("This collection contains triggers that run on every change: ") +
                     Names(triggers);
    if (!views.isEmpty())
        lines << tr("This collection contains views: ") + Names(views);
    return lines.join(QLatin1Char('\n')) + tr("\n\nOpen it all the same ?");
}

bool StartUp::AcceptsReceivedObjects() {
    if (trusted_)
        return true;
    const QString question = ReceivedObjectsQuestion(session_);
    return question.isEmpty() || kit::PromptYesNo(question);
}

// An older file is checked and backed up before the upgrade changes it; a new file has nothing to
// keep, and a file that is up to date is checked once the window is up.
StartUp::Next StartUp::CheckBeforeUpgrade() {
    const std::optional<QStringList> missing = MissingSchema(session_);
    const bool older =
        missing && !missing->isEmpty() && !SchemaObjects(session_, QStringLiteral("table")).isEmpty();
    session_.ClearError();
    if (!older)
        return Next::MainWindow;
    StartCheckOptions options;
    options.now = clock_();
    options.always = true;
    kit::Progress progress(tr("Backing up the collection before it is brought up to date…"));
    options.progress = [&](int done, int total) { return progress.Set(done, total); };
    const StartCheckResult result = CheckAndBackUp(path_, options);
    backedUp_ = true;
    if (!result.problem.isEmpty()) {
        restoreFile_ = OfferRestore(result);
        return restoreFile_.isEmpty() ? Next::MainWindow : Next::Restore;
    }
    if (!result.backupError.isEmpty())
        kit::PromptOK(
            tr("The collection could not be backed up before it is brought up to date: ") +
            result.backupError);
    return Next::MainWindow;
}

QString StartUp::OfferRestore(const StartCheckResult& result) {
    offered_ = true;
    const QString damaged = tr("The collection file is damaged: ") + result.problem;
    if (!recoveryCopy_.isEmpty() && RestoreProblem(recoveryCopy_, path_).isEmpty() &&
        kit::PromptYesNo(damaged +
                             tr("\n\nIt had a journal beside it, which was played back into it. "
                                "Restore the file as it was before, %1 (without the journal) ?")
                                 .arg(QFileInfo(recoveryCopy_).fileName()),
                         result.details))
        return recoveryCopy_;
    if (result.soundBackup.isEmpty()) {
        kit::PromptOK(damaged + tr("\n\nThere is no sound backup to restore."), result.details);
        return {};
    }
    const BackupFacts facts = BackupFacts::Of(result.soundBackup);
    const QString question = damaged + tr("\n\nRestore the newest sound backup, %1 ?\n\nIt is the "
                                          "backup of %2 (%3).")
                                           .arg(QFileInfo(result.soundBackup).fileName(), facts.Taken(),
                                                facts.Boards());
    return kit::PromptYesNo(question, result.details) ? result.soundBackup : QString();
}

namespace {

// Calls `then` once, after the window's first paint: the background work starts when the window
// is there to see, and at the latest after a second (a window that is never painted).
class AfterFirstPaint : public QObject {
public:
    AfterFirstPaint(QWidget& window, std::function<void()> then) : then_(std::move(then)) {
        window.installEventFilter(this);
        QTimer::singleShot(1000, this, [this] { Fire(); });
    }
    void Fire() {
        if (auto then = std::move(then_)) {
            then_ = {};
            then();
        }
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && then_)
            QMetaObject::invokeMethod(
                this, [this] { Fire(); }, Qt::QueuedConnection);
        return false;
    }

private:
    std::function<void()> then_;
};

} // namespace

void StartUp::StartChecks(DUVO& window) {
    window_ = &window;
    current = this;
    delivered_ = false;
    context_ = std::make_unique<AfterFirstPaint>(window, [this] { Launch(); });
}

void StartUp::Launch() {
    if (launched_)
        return;
    launched_ = true;
    StartCheckOptions options;
    options.now = clock_();
    options.backUp = !backedUp_;
    options.stop = &stop_;
    QObject* context = context_.get();
    BuildIndexesLater();
    worker_ = std::thread([this, options, context] {
        result_ = CheckAndBackUp(path_, options);
        QMetaObject::invokeMethod(
            context, [this] { Deliver(); }, Qt::QueuedConnection);
    });
}

void StartUp::WaitForChecks() {
    if (context_)
        Launch();
    if (worker_.joinable())
        worker_.join();
    if (indexer_.joinable())
        indexer_.join();
    Deliver();
}

void StartUp::StopChecks() {
    stop_ = true;
    if (worker_.joinable())
        worker_.join();
    if (indexer_.joinable())
        indexer_.join(); // an index not finished is not kept: the next start builds it
    delivered_ = true;
    context_.reset(); // a result still on its way is dropped with it
    if (current == this)
        current = nullptr;
}

void StartUp::Deliver() {
    if (delivered_)
        return;
    if (worker_.joinable())
        worker_.join();
    delivered_ = true;
    if (result_.stopped || !window_)
        return;
    if (!result_.problem.isEmpty()) {
        if (offered_)
            return; // asked before the window opened
        const QString backup = OfferRestore(result_);
        if (!backup.isEmpty() && window_)
            window_->RequestRestore(backup);
    } else if (!result_.backupError.isEmpty()) {
        kit::PromptOK(tr("The automatic backup could not be written: ") + result_.backupError);
    }
}

// The window is up and the file can be read meanwhile; a write waits for the index (the
// connection's busy timeout), which takes seconds at a million entries.
void StartUp::BuildIndexesLater() {
    if (laterIndexes_.isEmpty() || !window_)
        return;
    indexed_ = 0;
    auto* bar = new QProgressBar;
    bar->setRange(0, 1000);
    bar->setMaximumWidth(200);
    auto* label = new QLabel(tr("Indexing the repair logs…"));
    QStatusBar* status = window_->statusBar();
    status->addWidget(label);
    status->addWidget(bar);
    auto* poll = new QTimer(context_.get());
    QPointer<DUVO> window = window_;
    QObject::connect(poll, &QTimer::timeout, poll, [this, poll, window, bar] {
        const int done = indexed_;
        if (window && done < 1000) {
            bar->setValue(done);
            return;
        }
        poll->stop();
        if (window) {
            window->setStatusBar(nullptr);
            window->Home().Indexed();
        }
    });
    poll->start(100);
    indexer_ = std::thread([this, indexes = laterIndexes_] {
        kit::Session db;
        if (db.Open(path_)) {
            db.SetBusyTimeout(30000);
            // The new index stays in memory until its commit: written out early, it would keep
            // the window from reading meanwhile.
            db.Execute(QStringLiteral("pragma cache_size = -131072"));
            db.Execute(QStringLiteral("pragma cache_spill = off"));
            BuildAddedIndexes(db, indexes, [this](int done, int total) {
                indexed_ = std::min(999, done * 1000 / std::max(1, total));
                return !stop_;
            });
        }
        indexed_ = 1000;
    });
}
