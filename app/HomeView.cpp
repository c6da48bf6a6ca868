#include "app/HomeView.h"

#include "boards/BoardLabelScan.h"
#include "boards/PcbDlg.h"
#include "boards/PcbsDlg.h"
#include "db/BoardLabel.h"
#include "kit/sql/Session.h"
#include "kit/ui/Colors.h"
#include "kit/ui/Seam.h"
#include "reports/ImportDlg.h"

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
#include <QTableWidget>
#include <QVBoxLayout>
#include <functional>

namespace {

constexpr int IdRole = Qt::UserRole;
constexpr int RecentCount = 10;

QString Number(int64_t n) {
    return QLocale(QLocale::English).toString(static_cast<qlonglong>(n));
}

// A comment of several lines shown on one, and not so long that drawing it takes time.
QString OneLine(const QString& text) {
    constexpr int Longest = 200;
    QString line = text.left(Longest + 1).simplified();
    if (line.size() > Longest)
        line = line.left(Longest) + QChar(0x2026);
    return line;
}

QTableWidget* MakeTable(const QStringList& titles, const QString& name, const QString& shownName) {
    auto* table = new QTableWidget(0, static_cast<int>(titles.size()));
    table->setObjectName(name);
    table->setAccessibleName(shownName);
    table->setHorizontalHeaderLabels(titles);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setTabKeyNavigation(false);
    table->setWordWrap(false);
    table->verticalHeader()->hide();
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
    table->horizontalHeader()->setStretchLastSection(true);
    table->horizontalHeader()->setHighlightSections(false);
    return table;
}

QTableWidgetItem* Item(const QString& text, int64_t id = 0) {
    auto* item = new QTableWidgetItem(text);
    if (id != 0)
        item->setData(IdRole, static_cast<qlonglong>(id));
    return item;
}

QTableWidgetItem* StateItem(const QString& label, const Glance::Colours& colours) {
    QTableWidgetItem* item = Item(label);
    if (kit::IsColor(colours.ink))
        item->setForeground(kit::ToQColor(colours.ink));
    if (kit::IsColor(colours.paper))
        item->setBackground(kit::ToQColor(colours.paper));
    return item;
}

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
    OpensRows(QTableWidget& table, std::function<void()> open)
        : QObject(&table), table_(&table), viewport_(table.viewport()), open_(std::move(open)) {
        table.installEventFilter(this);
        table.viewport()->installEventFilter(this);
    }

protected:
    // Only the two events are looked at: others come while the table is being destroyed too.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && watched == table_) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                !(key->modifiers() & ~Qt::KeypadModifier)) {
                open_();
                return true;
            }
        } else if (event->type() == QEvent::MouseButtonDblClick && watched == viewport_) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            const QModelIndex at = table_->indexAt(mouse->position().toPoint());
            if (mouse->button() == Qt::LeftButton && at.isValid()) {
                table_->setCurrentCell(at.row(), at.column());
                open_();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QTableWidget* table_;
    QObject* viewport_;
    std::function<void()> open_;
};

// Escape in "Find a board" empties it, as in the PCB list's search.
class ClearOnEscape : public QObject {
public:
    explicit ClearOnEscape(QLineEdit& edit) : QObject(&edit), edit_(edit) { edit.installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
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
    explicit KeepError(kit::Session& db)
        : db_(db), had_(db.WasError()), text_(db.GetLastError()), statement_(db.GetErrorStatement()),
          code_(db.GetLastErrorCode()) {}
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

HomeView::HomeView(kit::Session& session, QWidget* parent) : QWidget(parent), session_(session) {
    setObjectName(QStringLiteral("home"));
    pages_ = new QStackedWidget;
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

    bench_ = MakeTable({tr("Game"), tr("Tag"), tr("State"), tr("Since"), tr("Open action")},
                       QStringLiteral("On the bench"), tr("On the bench"));
    const auto room = [this](const char* sample) {
        return bench_->fontMetrics().horizontalAdvance(QString::fromLatin1(sample)) + 16;
    };
    bench_->setColumnWidth(0, room("Capcom - Street Fighter II"));
    bench_->setColumnWidth(1, room("CPS1-01-b"));
    bench_->setColumnWidth(2, room("Work in progress"));
    bench_->setColumnWidth(3, room("00/00/0000"));
    benchTitle_ = Title(tr("On the &bench"), bench_);
    recent_ = MakeTable({tr("Game"), tr("Tag"), tr("Changed")}, QStringLiteral("Recently changed"),
                        tr("Recently changed"));
    recent_->setColumnWidth(0, room("Capcom - Street Fighter II"));
    recent_->setColumnWidth(1, room("CPS1-01-b"));
    for (QTableWidget* table : {bench_, recent_})
        new OpensRows(*table, [this, table] { OpenCurrent(*table); });

    auto* left = new QVBoxLayout;
    left->addWidget(benchTitle_);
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
    counts->setMinimumWidth(room("Working with things to be done: 000"));

    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addWidget(counts);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(findRow);
    layout->addLayout(columns, 1);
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
    box->setFixedWidth(60 * text->fontMetrics().averageCharWidth());
    auto* layout = new QVBoxLayout(page);
    layout->addStretch(1);
    layout->addWidget(box, 0, Qt::AlignHCenter);
    layout->addStretch(2);
    return page;
}

bool HomeView::IsWelcome() const {
    return pages_->currentIndex() == 1;
}

void HomeView::HoldUntilIndexed() {
    held_ = true;
    Refresh();
}

void HomeView::Indexed() {
    if (!held_)
        return;
    held_ = false;
    problem_->hide();
    Refresh();
}

void HomeView::Refresh() {
    if (held_) {
        problem_->setText(tr("The boards on the bench and the counts show once the repair logs are indexed."));
        problem_->show();
        return;
    }
    kit::Session& db = session_;
    const KeepError keep(db);
    Glance::Counts counts;
    std::vector<Glance::BenchBoard> bench;
    std::vector<Glance::ChangedBoard> recent;
    QString failure;
    db.ClearError();
    if (!Glance::ReadCounts(db, counts))
        failure = db.GetLastError();
    db.ClearError();
    if (failure.isEmpty() && counts.boards > 0 && !Glance::ReadBench(db, bench))
        failure = db.GetLastError();
    db.ClearError();
    if (failure.isEmpty() && counts.boards > 0 && !Glance::ReadRecentlyChanged(db, RecentCount, recent))
        failure = db.GetLastError();
    // A part of the collection is not the collection: nothing of it is shown.
    problem_->setVisible(!failure.isEmpty());
    if (!failure.isEmpty()) {
        problem_->setText(tr("The collection could not be read: ") + failure);
        counts = Glance::Counts();
        bench.clear();
        recent.clear();
    }
    const bool welcome = failure.isEmpty() && counts.boards == 0;
    const bool wasWelcome = IsWelcome();
    pages_->setCurrentIndex(welcome ? 1 : 0);
    if (welcome != wasWelcome && isVisible())
        (welcome ? static_cast<QWidget*>(welcome_[AddABoard]) : static_cast<QWidget*>(find_))->setFocus();
    ShowCounts(counts);
    ShowBench(bench);
    ShowRecent(recent);
}

void HomeView::ShowBench(const std::vector<Glance::BenchBoard>& boards) {
    const int64_t current = bench_->currentRow() >= 0 && bench_->item(bench_->currentRow(), 0)
                                ? bench_->item(bench_->currentRow(), 0)->data(IdRole).toLongLong()
                                : 0;
    bench_->setUpdatesEnabled(false);
    bench_->clearContents();
    bench_->setRowCount(static_cast<int>(boards.size()));
    for (int r = 0; r < static_cast<int>(boards.size()); ++r) {
        const Glance::BenchBoard& b = boards[r];
        bench_->setItem(r, 0, Item(b.game, b.id));
        bench_->setItem(r, 1, Item(b.tag));
        bench_->setItem(r, 2, StateItem(b.state, b.colours));
        bench_->setItem(r, 3, Item(Glance::ShownDate(b.actionDate)));
        bench_->setItem(r, 4, Item(OneLine(b.comment)));
        bench_->item(r, 4)->setToolTip(b.comment.left(2000));
        if (b.id == current)
            bench_->setCurrentCell(r, 0);
    }
    bench_->setUpdatesEnabled(true);
    benchTitle_->setText(
        boards.empty() ? tr("On the &bench: no action waiting")
                       : tr("On the &bench: %1 with an action not finished")
                             .arg(boards.size() == 1
                                      ? tr("1 board")
                                      : tr("%1 boards").arg(Number(static_cast<int64_t>(boards.size())))));
}

void HomeView::ShowRecent(const std::vector<Glance::ChangedBoard>& boards) {
    recent_->clearContents();
    recent_->setRowCount(static_cast<int>(boards.size()));
    for (int r = 0; r < static_cast<int>(boards.size()); ++r) {
        recent_->setItem(r, 0, Item(boards[r].game, boards[r].id));
        recent_->setItem(r, 1, Item(boards[r].tag));
        recent_->setItem(r, 2, Item(Glance::ShownDate(boards[r].changed)));
    }
}

void HomeView::ShowCounts(const Glance::Counts& counts) {
    for (QPushButton* b : stateButtons_)
        delete b;
    stateButtons_.clear();
    total_->setText(counts.boards == 1 ? tr("1 board in all")
                                       : tr("%1 boards in all").arg(Number(counts.boards)));
    for (const Glance::StateCount& s : counts.states) {
        const QString label = s.stateId == 0 || s.label.isEmpty() ? tr("No state") : s.label;
        auto* button = new QPushButton(QStringLiteral("%1: %2").arg(label, Number(s.boards)));
        button->setObjectName(QStringLiteral("state%1").arg(s.stateId));
        button->setStyleSheet(StateButtonStyle(s.colours));
        // The list filters by a state it knows; boards without one are found there unfiltered.
        const int64_t state = s.stateId;
        connect(button, &QPushButton::clicked, this, [this, state] { OpenList(state, {}); });
        button->setToolTip(state == 0 ? tr("Opens the PCB list")
                                      : tr("Opens the PCB list of the boards in this state"));
        statesBox_->addWidget(button);
        stateButtons_.push_back(button);
    }
    neverTested_->setText(counts.neverTested == 1
                              ? tr("1 board never tested")
                              : tr("%1 boards never tested").arg(Number(counts.neverTested)));
}

void HomeView::OpenCurrent(QTableWidget& table) {
    const int row = table.currentRow();
    if (row < 0 || !table.item(row, 0))
        return;
    OpenBoard(table.item(row, 0)->data(IdRole).toLongLong());
}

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
    OpenList(0, wanted);
}

void HomeView::FocusFind() {
    if (IsWelcome())
        return;
    find_->setFocus(Qt::ShortcutFocusReason);
    find_->selectAll();
}

void HomeView::OpenBoard(int64_t id) {
    if (id == 0)
        return;
    PcbDlg::RunExisting(session_, id);
    Refresh();
}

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

void HomeView::AddBoard() {
    PcbDlg::RunNew(session_);
    Refresh();
}

void HomeView::ImportFromCsv() {
    ImportBoards(session_);
    Refresh();
}
