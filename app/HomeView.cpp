/*
 * Shows the collection's home: the boards with unfinished actions, those changed last and the
 * counts by state, or a welcome page while there are no boards. Refresh() starts each read, either
 * at once through the window's session or on a worker thread with its own read-only connection.
 * Both ways fill a Read, which Show() spreads over the widgets on the window's thread. A serial
 * number tells a current result from one that was replaced, and a shared flag stops a worker whose
 * read is no longer wanted. Opening a board, a list or the import from here ends in another
 * Refresh().
 */
#include "app/HomeView.h"

#include "boards/BoardLabelScan.h"
#include "boards/PcbDlg.h"
#include "boards/PcbsDlg.h"
#include "db/BoardLabel.h"
#include "kit/sql/Session.h"
#include "kit/ui/Colors.h"
#include "kit/ui/Seam.h"
#include "reports/ImportDlg.h"

#include <QAbstractTableModel>
#include <QBrush>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <functional>

namespace {

constexpr int RecentCount = 10;

// Groups thousands the English way whatever the system's locale: 12345 becomes "12,345".
QString Number(int64_t n) {
    return QLocale(QLocale::English).toString(static_cast<qlonglong>(n));
}

QTableView* MakeTable(QAbstractItemModel* model, const QString& name, const QString& shownName) {
    auto* table = new QTableView;
    // The table owns its model from here on, so the two are destroyed together.
    model->setParent(table);
    table->setModel(model);
    table->setObjectName(name);
    table->setAccessibleName(shownName);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab leaves the table for the next widget instead of walking through its cells.
    table->setTabKeyNavigation(false);
    table->setWordWrap(false);
    table->verticalHeader()->hide();
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
    table->horizontalHeader()->setStretchLastSection(true);
    table->horizontalHeader()->setHighlightSections(false);
    return table;
}

// Only the colours a state really has go into the style; without them the button keeps the
// palette's. An ink of pure red alone adds "color: #ff0000;" and no background.
QString StateButtonStyle(const Glance::Colours& colours) {
    QString colour;
    if (kit::IsColor(colours.ink))
        colour += QStringLiteral("color: %1;").arg(kit::ToQColor(colours.ink).name());
    if (kit::IsColor(colours.paper))
        colour += QStringLiteral("background-color: %1;").arg(kit::ToQColor(colours.paper).name());
    return QStringLiteral("QPushButton { text-align: left; padding: 3px 8px; border: 1px solid palette(mid); "
                          "border-radius: 2px; %1 }"
                          "QPushButton:focus { border: 2px solid palette(highlight); }")
        .arg(colour);
}

// The buddy receives the focus when the label's underlined letter is pressed with Alt.
QLabel* Title(const QString& text, QWidget* buddy) {
    auto* label = new QLabel(text);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->setBuddy(buddy);
    return label;
}

// Enter and a double click on a row open its board: on every platform and style alike, and
// once (the view's own "activated" comes on a single click in some styles).
class OpensRows : public QObject {
public:
    // Being a child of the table, the filter needs no other owner. It watches two objects because
    // keys reach the table itself, while mouse events reach its viewport.
    OpensRows(QTableView& table, std::function<void()> open)
        : QObject(&table), table_(&table), viewport_(table.viewport()), open_(std::move(open)) {
        table.installEventFilter(this);
        table.viewport()->installEventFilter(this);
    }

protected:
    // Only the two events are looked at: others come while the table is being destroyed too.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && watched == table_) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // Enter on the numeric keypad carries KeypadModifier, so that one is ignored. With
            // Ctrl, Shift or Alt held the key goes on to the table.
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                !(key->modifiers() & ~Qt::KeypadModifier)) {
                open_();
                return true;
            }
        } else if (event->type() == QEvent::MouseButtonDblClick && watched == viewport_) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            const QModelIndex at = table_->indexAt(mouse->position().toPoint());
            if (mouse->button() == Qt::LeftButton && at.isValid()) {
                // The row under the pointer becomes current first, because the callback opens
                // whichever row is current.
                table_->setCurrentIndex(at);
                open_();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QTableView* table_;
    QObject* viewport_;
    std::function<void()> open_;
};

// Escape in "Find a board" empties it, as in the PCB list's search.
class ClearOnEscape : public QObject {
public:
    explicit ClearOnEscape(QLineEdit& edit) : QObject(&edit), edit_(edit) { edit.installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // On an empty field Escape is not consumed and keeps its usual effect.
        if (event->type() == QEvent::KeyPress && !edit_.text().isEmpty() &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            edit_.clear();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QLineEdit& edit_;
};

// The session's error as it stood before the view read the collection.
class KeepError {
public:
    // Copies the error at once, since the reads made during this object's life may replace or
    // clear it. Declare it before the first such read.
    explicit KeepError(kit::Session& db)
        : db_(db), had_(db.WasError()), text_(db.GetLastError()), statement_(db.GetErrorStatement()),
          code_(db.GetLastErrorCode()) {}
    // Runs on every way out of the scope, early returns included, and puts back either the old
    // error or the absence of one.
    ~KeepError() {
        if (had_)
            db_.SetError(text_, statement_, code_);
        else
            db_.ClearError();
    }

private:
    kit::Session& db_;
    bool had_;
    QString text_, statement_;
    int code_;
};

} // namespace

// What one read of the home gave: every part, or why none is shown.
struct HomeView::Read {
    Glance::Counts counts;
    // Shared so that the rows can pass from the worker to the table's model without being copied.
    std::shared_ptr<Glance::BenchRows> bench = std::make_shared<Glance::BenchRows>();
    std::vector<Glance::ChangedBoard> recent;
    QString failure;
    int code = 0;

    // The reads run in order and stop at the first that fails. With no boards the last two are
    // skipped and the read still counts as good, which is what leads Show() to the welcome page.
    void From(kit::Session& db) {
        db.ClearError();
        bool read = Glance::ReadCounts(db, counts);
        read = read && (counts.boards == 0 || Glance::ReadBench(db, *bench));
        read = read && (counts.boards == 0 || Glance::ReadRecentlyChanged(db, RecentCount, recent));
        if (!read)
            Failed(db.GetLastError(), db.GetLastErrorCode());
    }
    // A part of the collection is not the collection: nothing of it is shown.
    void Failed(const QString& why, int sqliteCode) {
        // Show() recognises a failure by this text alone, so it must not stay empty even when the
        // session gives no message.
        failure = why.isEmpty() ? HomeView::tr("unknown error") : why;
        code = sqliteCode;
        counts = Glance::Counts();
        bench->Clear();
        recent.clear();
    }
};

// The boards on the bench, as the table asks for them.
class HomeView::BenchModel : public QAbstractTableModel {
public:
    // Starts on an empty set of rows, so rows_ can be used before the first Set(). The callback
    // fetches a comment by its action's id and is called only for tooltips.
    explicit BenchModel(std::function<QString(int64_t)> wholeComment)
        : rows_(std::make_shared<Glance::BenchRows>()), wholeComment_(std::move(wholeComment)) {}

    // The reset makes the view forget its current row; ShowBench() looks it up before calling this
    // and sets it again afterwards.
    void Set(std::shared_ptr<const Glance::BenchRows> rows) {
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
    }
    const Glance::BenchRows& Rows() const { return *rows_; }

    // A valid parent has no rows, as the model is a flat table and not a tree.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows_->Size(); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 5; }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        // The order of the titles is the order of the columns in data(); change both together,
        // along with the widths set in MakeHome().
        const QString titles[] = {HomeView::tr("Game"), HomeView::tr("Tag"), HomeView::tr("State"),
                                  HomeView::tr("Since"), HomeView::tr("Open action")};
        return section >= 0 && section < 5 ? titles[section] : QString();
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= rows_->Size())
            return {};
        const int r = index.row();
        const int column = index.column();
        // Answered for any column, so the board of a row can be had from whichever cell is
        // current.
        if (role == BoardRole)
            return static_cast<qlonglong>(rows_->Id(r));
        if (role == Qt::DisplayRole || role == Qt::EditRole) {
            switch (column) {
            // A name thousands of characters long would be laid out whole at every paint.
            case 0: return Glance::OneLine(rows_->Game(r));
            case 1: return Glance::OneLine(rows_->Tag(r));
            case 2: return Glance::OneLine(rows_->StateOf(r).label);
            case 3: return rows_->Since(r);
            case 4: return rows_->Comment(r);
            default: return {};
            }
        }
        // Only the State column takes the state's colours; a state without one falls through to an
        // empty value and the view's own colour.
        if (column == 2 && role == Qt::ForegroundRole && kit::IsColor(rows_->StateOf(r).colours.ink))
            return QBrush(kit::ToQColor(rows_->StateOf(r).colours.ink));
        if (column == 2 && role == Qt::BackgroundRole && kit::IsColor(rows_->StateOf(r).colours.paper))
            return QBrush(kit::ToQColor(rows_->StateOf(r).colours.paper));
        // The whole comment, up to what a tooltip can show, read for the one row pointed at.
        if (column == 4 && role == Qt::ToolTipRole) {
            // The comment held in the rows is used when it is complete. Otherwise the collection
            // is read, and the result is cut to 2000 characters.
            if (rows_->CommentIsWhole(r))
                return rows_->Comment(r);
            return wholeComment_(rows_->Action(r)).left(2000);
        }
        return {};
    }

private:
    std::shared_ptr<const Glance::BenchRows> rows_;
    std::function<QString(int64_t)> wholeComment_;
};

// The boards changed last.
class HomeView::RecentModel : public QAbstractTableModel {
public:
    void Set(std::vector<Glance::ChangedBoard> rows) {
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
    }

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(rows_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 3; }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        const QString titles[] = {HomeView::tr("Game"), HomeView::tr("Tag"), HomeView::tr("Changed")};
        return section >= 0 && section < 3 ? titles[section] : QString();
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= static_cast<int>(rows_.size()))
            return {};
        const Glance::ChangedBoard& b = rows_[static_cast<size_t>(index.row())];
        // The same role as in the bench model, which lets OpenCurrent() serve both tables.
        if (role == BoardRole)
            return static_cast<qlonglong>(b.id);
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return {};
        switch (index.column()) {
        case 0: return Glance::OneLine(b.game);
        case 1: return Glance::OneLine(b.tag);
        case 2: return Glance::ShownDate(b.changed);
        default: return {};
        }
    }

private:
    std::vector<Glance::ChangedBoard> rows_;
};

HomeView::HomeView(kit::Session& session, QWidget* parent) : QWidget(parent), session_(session) {
    setObjectName(QStringLiteral("home"));
    pages_ = new QStackedWidget;
    // The order matters: the home is page 0 and the welcome page 1, the numbers IsWelcome() and
    // Show() use.
    pages_->addWidget(MakeHome());
    pages_->addWidget(MakeWelcome());
    problem_ = new QLabel;
    problem_->setObjectName(QStringLiteral("problem"));
    problem_->setWordWrap(true);
    problem_->hide();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(problem_);
    layout->addWidget(pages_, 1);
}

QWidget* HomeView::MakeHome() {
    auto* page = new QWidget;
    find_ = new QLineEdit;
    find_->setObjectName(QStringLiteral("find"));
    find_->setAccessibleName(tr("Find a board"));
    find_->setPlaceholderText(tr("A tag, a game, a word of the repair log… (Ctrl+F)"));
    find_->setClearButtonEnabled(true);
    connect(find_, &QLineEdit::returnPressed, this, [this] { FindBoard(find_->text()); });
    new ClearOnEscape(*find_);
    auto* findRow = new QHBoxLayout;
    findRow->addWidget(Title(tr("&Find a board"), find_));
    findRow->addWidget(find_, 1);

    // A tooltip may ask for this at any moment, between a statement of another window and its look
    // at the error, so the session's error is put back afterwards.
    benchRows_ = new BenchModel([this](int64_t action) {
        const KeepError keep(session_);
        return Glance::ActionComment(session_, action);
    });
    bench_ = MakeTable(benchRows_, QStringLiteral("On the bench"), tr("On the bench"));
    // Width of a sample text in the table's font plus 16 pixels, so columns follow the font size.
    // It measures with bench_, which must therefore exist before the first call.
    const auto room = [this](const char* sample) {
        return bench_->fontMetrics().horizontalAdvance(QString::fromLatin1(sample)) + 16;
    };
    bench_->setColumnWidth(0, room("Capcom - Street Fighter II"));
    bench_->setColumnWidth(1, room("CPS1-01-b"));
    bench_->setColumnWidth(2, room("Work in progress"));
    bench_->setColumnWidth(3, room("00/00/0000"));
    benchTitle_ = Title(tr("On the &bench"), bench_);
    recentRows_ = new RecentModel;
    recent_ = MakeTable(recentRows_, QStringLiteral("Recently changed"), tr("Recently changed"));
    recent_->setColumnWidth(0, room("Capcom - Street Fighter II"));
    recent_->setColumnWidth(1, room("CPS1-01-b"));
    for (QTableView* table : {bench_, recent_})
        new OpensRows(*table, [this, table] { OpenCurrent(*table); });

    auto* left = new QVBoxLayout;
    left->addWidget(benchTitle_);
    // The stretch factors share the spare height 3 to 2 between the bench and the boards changed
    // last.
    left->addWidget(bench_, 3);
    left->addWidget(Title(tr("&Recently changed"), recent_));
    left->addWidget(recent_, 2);

    auto* counts = new QGroupBox(tr("Counts"));
    counts->setObjectName(QStringLiteral("counts"));
    auto* countsLayout = new QVBoxLayout(counts);
    total_ = new QLabel;
    total_->setObjectName(QStringLiteral("total"));
    countsLayout->addWidget(total_);
    statesBox_ = new QVBoxLayout;
    statesBox_->setSpacing(3);
    countsLayout->addLayout(statesBox_);
    neverTested_ = new QLabel;
    neverTested_->setObjectName(QStringLiteral("neverTested"));
    neverTested_->setWordWrap(true);
    countsLayout->addWidget(neverTested_);
    countsLayout->addStretch(1);
    // Wide enough for a long state name with a three-digit count.
    counts->setMinimumWidth(room("Working with things to be done: 000"));

    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addWidget(counts);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(findRow);
    layout->addLayout(columns, 1);
    // Comes after the layouts are set on the page, which makes these widgets its children: Qt
    // orders Tab only between widgets of the same window.
    setTabOrder(find_, bench_);
    setTabOrder(bench_, recent_);
    return page;
}

QWidget* HomeView::MakeWelcome() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("welcome"));
    auto* title = new QLabel(tr("Welcome to DUVO"));
    QFont big = title->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.5);
    title->setFont(big);
    auto* text =
        new QLabel(tr("The collection has no boards yet. Add your first board, bring the boards of a "
                      "spreadsheet saved as CSV, or open the PCB list."));
    text->setWordWrap(true);
    // These texts must stay in the order of the values AddABoard, ImportCsv and OpenPcbList, since
    // the connections below pick the buttons by those indexes.
    const QString texts[3] = {tr("&Add a board"), tr("&Import boards from CSV…"), tr("&Open the PCB list")};
    auto* buttons = new QVBoxLayout;
    for (int i = 0; i < 3; ++i) {
        welcome_[i] = new QPushButton(texts[i]);
        welcome_[i]->setMinimumWidth(220);
        buttons->addWidget(welcome_[i], 0, Qt::AlignLeft);
    }
    connect(welcome_[AddABoard], &QPushButton::clicked, this, [this] { AddBoard(); });
    connect(welcome_[ImportCsv], &QPushButton::clicked, this, [this] { ImportFromCsv(); });
    connect(welcome_[OpenPcbList], &QPushButton::clicked, this, [this] { OpenList(0, {}); });
    auto* inner = new QVBoxLayout;
    inner->addWidget(title);
    inner->addWidget(text);
    inner->addSpacing(8);
    inner->addLayout(buttons);
    auto* box = new QWidget;
    box->setLayout(inner);
    // Keeps the lines of the text at about 60 average characters, however wide the window is.
    box->setFixedWidth(60 * text->fontMetrics().averageCharWidth());
    auto* layout = new QVBoxLayout(page);
    // One part of the free height goes above the box and two below: of 300 spare pixels, 100 lie
    // above it.
    layout->addStretch(1);
    layout->addWidget(box, 0, Qt::AlignHCenter);
    layout->addStretch(2);
    return page;
}

bool HomeView::IsWelcome() const {
    return pages_->currentIndex() == 1;
}

// The worker's function holds a pointer to this view, so it must have ended before the members go.
// Destroying a thread that is still joinable would also end the program.
HomeView::~HomeView() {
    StopReading();
}

// Until Indexed() is called, Refresh() only shows a notice and reads nothing.
void HomeView::HoldUntilIndexed() {
    held_ = true;
    Refresh();
}

// Does nothing unless the view was held, so calling it again starts no second read.
void HomeView::Indexed() {
    if (!held_)
        return;
    held_ = false;
    // The word on the index stays until what is read shows.
    Refresh();
}

// Replaces whatever read is under way with a new one. It may be called at any time from the
// window's thread; it waits for the old worker, which its stop flag makes brief.
void HomeView::Refresh() {
    if (held_) {
        problem_->setText(tr("The boards on the bench and the counts show once the repair logs are indexed."));
        problem_->show();
        return;
    }
    StopReading();
    // Results still queued from earlier reads carry a lower number. If read 4 has posted its
    // result and this makes serial_ 5, Arrived() drops the result of 4.
    ++serial_;
    // Covers both the check for boards and the direct read below, each of which uses the window's
    // session.
    const KeepError keep(session_);
    const QString path = session_.FileName();
    // What another connection cannot see is read through the window's own; so is a collection
    // without boards, at once, so that its welcome is there when the window shows.
    if (!path.isEmpty() && path != QLatin1String(":memory:") && !session_.InTransaction() &&
        Glance::HasBoards(session_)) {
        StartReading(path);
        return;
    }
    Read read;
    read.From(session_);
    Show(read);
}

// Call it only after StopReading(), as Refresh() does: assigning to a thread that is still
// joinable would end the program. Before anything has been shown, the labels say that a read is
// running; later the old contents stay until the new arrive.
void HomeView::StartReading(const QString& path) {
    if (!shown_)
        ShowReading();
    reading_ = serial_;
    // Each worker gets a flag of its own and shares its ownership, so the flag lasts as long as
    // the callbacks that ask it.
    stop_ = std::make_shared<std::atomic<bool>>(false);
    worker_ = std::thread([this, path, serial = serial_, stop = stop_] {
        auto read = std::make_shared<Read>();
        {
            // The connection belongs to the worker and is closed at the end of this block, before
            // the result is handed over.
            kit::Session db;
            if (db.OpenReadOnly(path)) {
                // A read no longer wanted ends at once, even while it waits for a lock.
                db.SetBusyWait(10000, [stop] { return !*stop; });
                db.SetProgressHandler(1000, [stop] { return !*stop; });
                read->From(db);
            } else {
                read->Failed(db.GetLastError(), db.GetLastErrorCode());
            }
        }
        // Widgets may be touched only on their own thread, so the result travels as a queued call
        // to Arrived(). A stopped read posts nothing.
        if (!*stop)
            QMetaObject::invokeMethod(this, [this, serial, read] { Arrived(serial, read); }, Qt::QueuedConnection);
    });
}

// Sets the flag before joining; the other way round the join would last for the whole read.
// Without a running worker it does no harm. A result that was already posted stays in the queue,
// and the serial number deals with it.
void HomeView::StopReading() {
    if (stop_)
        *stop_ = true;
    if (worker_.joinable())
        worker_.join();
    reading_ = 0;
}

// Unlike StopReading(), lets the read run to its end. The result is then only queued, so the
// posted call is delivered here and the view is up to date on return.
void HomeView::FinishReading() {
    if (worker_.joinable())
        worker_.join();
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

void HomeView::Arrived(int serial, std::shared_ptr<Read> read) {
    // Returns before the join on purpose: worker_ may by now be the newer read's thread, and
    // joining it would block the window.
    if (serial != serial_)
        return; // a read that was replaced
    if (worker_.joinable())
        worker_.join(); // it has handed over what it read
    reading_ = 0;
    Show(*read);
}

// The first read of a large collection takes a moment: the parts say so meanwhile, rather than
// that nothing is on the bench.
void HomeView::ShowReading() {
    benchTitle_->setText(tr("On the &bench: reading…"));
    total_->setText(tr("Reading the collection…"));
    neverTested_->clear();
}

// Takes the read's rows away by moving them, so a Read can be shown only once.
void HomeView::Show(Read& read) {
    shown_ = true;
    problemCode_ = read.code;
    problem_->setVisible(!read.failure.isEmpty());
    if (!read.failure.isEmpty())
        problem_->setText(tr("The collection could not be read: ") + read.failure);
    // A failed read has a count of 0 too, so the failure is tested as well; otherwise an
    // unreadable collection would be greeted as a new one.
    const bool welcome = read.failure.isEmpty() && read.counts.boards == 0;
    const bool wasWelcome = IsWelcome();
    pages_->setCurrentIndex(welcome ? 1 : 0);
    // The focus moves only when the page changes under a visible view. A plain refresh leaves it
    // where the user put it.
    if (welcome != wasWelcome && isVisible())
        (welcome ? static_cast<QWidget*>(welcome_[AddABoard]) : static_cast<QWidget*>(find_))->setFocus();
    ShowCounts(read.counts);
    ShowBench(std::move(read.bench));
    recentRows_->Set(std::move(read.recent));
}

// Keeps the current row on its board and not on its position: if board 42 was current in row 3 and
// is now in row 1, row 1 becomes current. A board that has left the bench leaves no current row.
void HomeView::ShowBench(std::shared_ptr<const Glance::BenchRows> rows) {
    const QModelIndex was = bench_->currentIndex();
    const int64_t current = was.isValid() ? was.data(BoardRole).toLongLong() : 0;
    // Taken before the move below, after which rows is empty.
    const int count = rows->Size();
    benchRows_->Set(std::move(rows));
    const int row = current != 0 ? benchRows_->Rows().Find(current) : -1;
    if (row >= 0)
        bench_->setCurrentIndex(benchRows_->index(row, 0));
    benchTitle_->setText(count == 0 ? tr("On the &bench: no action waiting")
                                    : tr("On the &bench: %1 with an action not finished")
                                          .arg(count == 1 ? tr("1 board") : tr("%1 boards").arg(Number(count))));
}

// Rebuilds the state buttons from scratch, as states may have come, gone or changed colour since
// the last read.
void HomeView::ShowCounts(const Glance::Counts& counts) {
    // A state's button that had the focus gives it to the same state's new one.
    QString focused;
    for (QPushButton* b : stateButtons_)
        if (b->hasFocus())
            focused = b->objectName();
    for (QPushButton* b : stateButtons_)
        delete b;
    stateButtons_.clear();
    total_->setText(counts.boards == 1 ? tr("1 board in all")
                                       : tr("%1 boards in all").arg(Number(counts.boards)));
    for (const Glance::StateCount& s : counts.states) {
        // Boards without a state and states with an empty label share this wording, so a button
        // never starts with a bare colon.
        const QString label = s.stateId == 0 || s.label.isEmpty() ? tr("No state") : s.label;
        auto* button = new QPushButton(QStringLiteral("%1: %2").arg(Glance::OneLine(label), Number(s.boards)));
        // Named by the state's id, not its label, so the focus finds its button again after the
        // state was renamed.
        button->setObjectName(QStringLiteral("state%1").arg(s.stateId));
        button->setStyleSheet(StateButtonStyle(s.colours));
        // The list filters by a state it knows; boards without one are found there unfiltered.
        const int64_t state = s.stateId;
        connect(button, &QPushButton::clicked, this, [this, state] { OpenList(state, {}); });
        button->setToolTip(state == 0 ? tr("Opens the PCB list")
                                      : tr("Opens the PCB list of the boards in this state"));
        statesBox_->addWidget(button);
        stateButtons_.push_back(button);
        if (button->objectName() == focused)
            button->setFocus();
    }
    neverTested_->setText(counts.neverTested == 1
                              ? tr("1 board never tested")
                              : tr("%1 boards never tested").arg(Number(counts.neverTested)));
}

// Does nothing when no row is current, as in an empty table.
void HomeView::OpenCurrent(QTableView& table) {
    const QModelIndex current = table.currentIndex();
    if (current.isValid())
        OpenBoard(current.data(BoardRole).toLongLong());
}

// Tries the most exact meaning first: a label's code, then a board's tag, then a search through
// the list. The first two open a single board and empty the field.
void HomeView::FindBoard(const QString& text) {
    const QString wanted = text.trimmed();
    if (BoardLabel::Parse(wanted) != 0) {
        // A label's code typed by hand: its board, or why there is none.
        find_->clear();
        BoardLabelScan(*this, session_, [this](int64_t id) { OpenBoard(id); }).OpenCode(wanted);
        return;
    }
    if (!wanted.isEmpty()) {
        const int64_t board = Glance::BoardWithTag(session_, wanted);
        if (board != 0) {
            find_->clear(); // the next scan starts on an empty field
            OpenBoard(board);
            return;
        }
    }
    // Text that matched no tag becomes the list's search. An empty field comes here too and opens
    // the list without one.
    OpenList(0, wanted);
}

// On the welcome page the field is hidden, so there is nothing to focus. Selecting the old text
// lets typing replace it.
void HomeView::FocusFind() {
    if (IsWelcome())
        return;
    find_->setFocus(Qt::ShortcutFocusReason);
    find_->selectAll();
}

// An id of 0 means no board, the value an invalid cell would give. The refresh follows whether or
// not the dialog changed something.
void HomeView::OpenBoard(int64_t id) {
    if (id == 0)
        return;
    PcbDlg::RunExisting(session_, id);
    Refresh();
}

// A state of 0 and an empty search each mean no such filter. The dialog's fields are filled and
// applied before it runs, so it opens already narrowed.
void HomeView::OpenList(int64_t stateId, const QString& search) {
    PcbsDlg list(session_);
    if (stateId != 0) {
        list.DL_State.SetData(stateId);
        list.ApplyFilters();
    }
    if (!search.isEmpty()) {
        list.ES_Search.setText(search);
        list.FinishSearch();
    }
    kit::Exec(list);
    Refresh();
}

// After the first board is added, the refresh is what turns the welcome page into the home.
void HomeView::AddBoard() {
    PcbDlg::RunNew(session_);
    Refresh();
}

// Refreshes even when the import was given up; the welcome page then simply stays if there are
// still no boards.
void HomeView::ImportFromCsv() {
    ImportBoards(session_);
    Refresh();
}
