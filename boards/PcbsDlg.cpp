#include "boards/PcbsDlg.h"

#include "boards/BoardLabelScan.h"
#include "boards/BoardRemoval.h"
#include "boards/FaultBoxes.h"
#include "boards/PcbDlg.h"
#include "boards/SearchText.h"
#include "boards/StateList.h"
#include "db/RemovedItems.h"
#include "db/StateColors.h"
#include "db/Tables.h"
#include "kit/sql/Dates.h"
#include "kit/sql/Session.h"
#include "kit/sql/Sql.h"
#include "kit/sql/SqlBuild.h"
#include "kit/ui/ArrayModel.h"
#include "kit/ui/Colors.h"
#include "kit/ui/Prompts.h"
#include "kit/ui/WindowPlace.h"
#include "pictures/PictureStore.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QShortcut>
#include <algorithm>
#include <functional>
#include <numeric>
#include <thread>

namespace {

// The collection file of the connection, or "" for one in memory.
QString DatabasePath() {
    return kit::Session::Current().FileName();
}

// Escape in the search field empties it; an empty field lets Escape close the window as usual.
// Down (or Page Down) goes on into the list, so that Enter then opens the board found.
class SearchKeys : public QObject {
public:
    SearchKeys(QLineEdit& edit, QTableView& list) : QObject(&edit), edit_(edit), list_(list) {
        edit.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & ~Qt::KeypadModifier)
            return QObject::eventFilter(watched, event);
        if (key->key() == Qt::Key_Escape && !edit_.text().isEmpty()) {
            edit_.clear();
            return true;
        }
        if ((key->key() == Qt::Key_Down || key->key() == Qt::Key_PageDown) && list_.model() &&
            list_.model()->rowCount() > 0) {
            list_.setFocus(Qt::TabFocusReason);
            if (!list_.currentIndex().isValid()) {
                int column = 0;
                while (column < list_.model()->columnCount() - 1 && list_.isColumnHidden(column))
                    ++column;
                list_.setCurrentIndex(list_.model()->index(0, column));
            }
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QLineEdit& edit_;
    QTableView& list_;
};

constexpr int kOptionalWidth = 82;

// Calls `then` once, after the first paint of `widget`.
class AfterPaint : public QObject {
public:
    AfterPaint(QWidget& widget, std::function<void()> then) : QObject(&widget), then_(std::move(then)) {
        widget.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && then_)
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (auto then = std::move(then_)) {
                        then_ = {};
                        then();
                    }
                },
                Qt::QueuedConnection);
        return false;
    }

private:
    std::function<void()> then_;
};

} // namespace

PcbsDlg::PcbsDlg() {
    CtrlLayout();
    SetupGrid();
    SetupReports();
    LoadStateFilter();
    LoadFaultFilters();
    std::vector<std::pair<int64_t, QString>> faults;
    for (int i = 0; i < faultOptions->GetCount(); ++i)
        faults.emplace_back(faultOptions->IdAt(i), faultOptions->BoxAt(i).text());
    // Some of the boards are not the collection: the list says so and shows none.
    if (!rows.Load(kit::Session::Current(), faults))
        TellReadFailure();
    if (std::any_of(gridColumns.begin(), gridColumns.end(), PcbColumns::NeedsLogSummary))
        LoadLogSummary();
    SetupSearch();
    scan = new BoardLabelScan(*this, kit::Session::Current(), [this](int64_t id) { EditPcb(id); });
    SetTabOrder();
    ascending = true;
    LoadPcbList(true);
    // From here on, each read that fails says so: the user asked for it.
    opening = false;
}

void PcbsDlg::TellReadFailure() {
    // While the window opens, one box for all its reads.
    if (opening && readFailureTold)
        return;
    readFailureTold = true;
    kit::PromptReadFailure(kit::Session::Current());
}

void PcbsDlg::LoadLogSummary() {
    if (!rows.LoadLogSummary(kit::Session::Current()))
        TellReadFailure();
}

PcbsDlg::~PcbsDlg() {
    search.reset(); // its thread reads the rows
    SaveColumns();
}

void PcbsDlg::CtrlLayout() {
    InitLayout();
    Title(QStringLiteral("Pcbs list"));
    Rejector(BTN_Close);
    connect(&BTN_New, &QPushButton::clicked, this, [this] { NewPcb(); });
    SetInitialFocus(TAB_pcbs);
    faultOptions = new FaultBoxes(L_Faults);
}

void PcbsDlg::SetupGrid() {
    TAB_pcbs.MultiSelect();
    TAB_pcbs.AddKey();
    for (PcbColumns::Kind kind : {PcbColumns::Game, PcbColumns::Type, PcbColumns::Tag, PcbColumns::Location})
        AddGridColumn(kind);
    TAB_pcbs.AddIndex(); // the state's label, which the colours show to the eye
    // Read as the eye sees it: the game, then the state its colours stand for.
    TAB_pcbs.ColumnAt(0).Spoken([this](int row) {
        const QString game = TAB_pcbs.GetShownText(row, 0);
        const QString state = TAB_pcbs.Get(row, STATE_LABEL).ToText();
        return state.isEmpty() ? game : game + QStringLiteral(", ") + state;
    });
    TAB_pcbs.Model().WhenToolTip = [this](int row, int column) { return LogToolTip(row, column); };
    TAB_pcbs.SetRowName(QStringLiteral("PCB"));
    PcbListMenu();
    const PcbColumns::Choice choice = PcbColumns::Read(IniPath());
    for (PcbColumns::Kind kind : choice.shown)
        AddGridColumn(kind);
    QString widths = QStringLiteral("346 82 81 82");
    for (size_t i = 4; i < gridColumns.size(); ++i)
        widths += QStringLiteral(" %1").arg(kOptionalWidth);
    if (choice.widths.split(QLatin1Char(' '), Qt::SkipEmptyParts).size() ==
        static_cast<int>(gridColumns.size()))
        widths = choice.widths;
    TAB_pcbs.ColumnWidths(widths);

    QHeaderView* header = TAB_pcbs.horizontalHeader();
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(header, &QWidget::customContextMenuRequested, this, [this, header](const QPoint& at) {
        kit::ExecuteContextMenu([this](kit::Bar& bar) { HeaderMenu(bar); }, header->mapToGlobal(at));
    });
}

void PcbsDlg::AddGridColumn(PcbColumns::Kind kind) {
    const int column = static_cast<int>(gridColumns.size());
    gridColumns.push_back(kind);
    TAB_pcbs.AddColumn(PcbColumns::Title(kind), kOptionalWidth).WhenHeaderClick = [this, column] {
        SortByColumn(column);
    };
}

void PcbsDlg::SetupSearch() {
    search = std::make_unique<PcbSearch>(rows, DatabasePath(), this,
                                         [this](PcbSearch::Result r) { Searched(std::move(r)); });
    // The logs are read for the search once the list is there to see, ahead of the first word.
    new AfterPaint(*TAB_pcbs.viewport(), [this] { search->Prepare(); });
    connect(&ES_Search, &QLineEdit::textChanged, this, [this] { SearchChanged(); });
    new SearchKeys(ES_Search, TAB_pcbs);
    auto* find = new QShortcut(QKeySequence::Find, this);
    connect(find, &QShortcut::activated, this, [this] {
        ES_Search.setFocus(Qt::ShortcutFocusReason);
        ES_Search.selectAll();
    });
}

void PcbsDlg::SetupReports() {
    const BoardReports& hooks = BoardReports::Hooks();
    BTN_Export.setVisible(bool(hooks.exportList));
    BTN_Print.setVisible(bool(hooks.printList));
    BTN_Labels.setVisible(bool(hooks.printLabels));
    connect(&BTN_Labels, &QPushButton::clicked, this, [this] { PrintLabels(); });
    connect(&BTN_Export, &QPushButton::clicked, this, [this] {
        if (BoardReports::Hooks().exportList)
            BoardReports::Hooks().exportList(ShownList());
    });
    connect(&BTN_Print, &QPushButton::clicked, this, [this] {
        if (BoardReports::Hooks().printList)
            BoardReports::Hooks().printList(ShownList());
    });
}

BoardReports::List PcbsDlg::ShownList() const {
    BoardReports::List list;
    list.view = &TAB_pcbs;
    list.title = GetTitle();
    QStringList filters;
    if (stateFilter != 0)
        filters << QStringLiteral("State: ") + DL_State.currentText();
    QStringList ticked;
    for (int i = 0; i < faultOptions->GetCount(); ++i)
        if (faultOptions->BoxAt(i).isChecked())
            ticked << faultOptions->BoxAt(i).text().replace(QLatin1String("&&"), QLatin1String("&"));
    if (!ticked.isEmpty())
        filters << QStringLiteral("Fault(s): ") + ticked.join(QStringLiteral(", "));
    list.filters = filters.join(QStringLiteral("; "));
    list.state = [this](int row) { return TAB_pcbs.Get(row, STATE_LABEL).ToText(); };
    const int n = TAB_pcbs.GetCount();
    list.count = n == 1 ? QStringLiteral("1 board")
                        : QLocale(QLocale::English).toString(n) + QStringLiteral(" boards");
    return list;
}

void PcbsDlg::resizeEvent(QResizeEvent* event) {
    const QHeaderView& header = *TAB_pcbs.horizontalHeader();
    std::vector<int> widths;
    for (int i = 0; i < TAB_pcbs.GetColumnCount(); ++i)
        widths.push_back(header.sectionSize(i));
    const int gridBefore = TAB_pcbs.width();
    TopWindow::resizeEvent(event);
    const int grown = TAB_pcbs.width() - gridBefore;
    if (!isVisible() || grown == 0)
        return;
    // The game and the type need no more room than they have: the tag and the location take
    // what the window gains or gives, in their proportion.
    std::vector<int> takers;
    int takersWidth = 0;
    for (int i = 0; i < TAB_pcbs.GetColumnCount(); ++i) {
        const QString title = TAB_pcbs.ColumnAt(i).GetTitle();
        if (title == QLatin1String("Tag") || title == QLatin1String("Location")) {
            takers.push_back(i);
            takersWidth += widths[i];
        }
    }
    if (takers.empty() || takersWidth + grown <= 0)
        return;
    int left = grown;
    for (size_t k = 0; k < takers.size(); ++k) {
        const int share =
            k + 1 == takers.size() ? left : grown * widths[takers[k]] / std::max(1, takersWidth);
        widths[takers[k]] = std::max(8, widths[takers[k]] + share);
        left -= share;
    }
    QStringList text;
    for (int w : widths)
        text << QString::number(w);
    TAB_pcbs.ColumnWidths(text.join(QLatin1Char(' ')));
}

void PcbsDlg::LoadStateFilter() {
    stateFilter = 0;
    DL_State.Add(0, QStringLiteral("All"));
    if (!AddStateEntries(kit::Session::Current(), DL_State))
        TellReadFailure();
    DL_State.WhenAction = [this] { ApplyFilters(); };
    DL_State.SetData(0);
}

// Reading order: the search and the buttons beside it, the list, its filters; Close last.
void PcbsDlg::SetTabOrder() {
    std::vector<QWidget*> order{&ES_Search};
    std::vector<QPushButton*> buttons;
    for (QPushButton* b : findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly))
        if (b != &BTN_Close)
            buttons.push_back(b);
    // As they are read: a row of buttons from left to right, then the row under it.
    std::sort(buttons.begin(), buttons.end(), [](const QWidget* a, const QWidget* b) {
        return std::make_pair(a->y(), a->x()) < std::make_pair(b->y(), b->x());
    });
    order.insert(order.end(), buttons.begin(), buttons.end());
    order.push_back(&TAB_pcbs);
    order.push_back(&DL_State);
    for (int i = 0; i < faultOptions->GetCount(); ++i)
        order.push_back(&faultOptions->BoxAt(i));
    order.push_back(&BTN_Close);
    for (size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void PcbsDlg::LoadFaultFilters() {
    if (!faultOptions->AddEveryFault(kit::Session::Current()))
        TellReadFailure();
    for (int i = 0; i < faultOptions->GetCount(); ++i)
        connect(&faultOptions->BoxAt(i), &QCheckBox::toggled, this, [this] { ApplyFilters(); });
    // Tall enough to show every fault filter, as far as the screen allows.
    resize(width(), height() + faultOptions->Shortfall());
    kit::FitOnScreen(*this, minimumSize());
}

std::vector<kit::Value> PcbsDlg::GridRow(int board, const std::vector<bool>& shown) const {
    std::vector<kit::Value> values(static_cast<size_t>(TAB_pcbs.GetIndexCount()));
    values[KEY] = rows.At(board).id;
    values[STATE_LABEL] = rows.StateLabel(board);
    // A hidden column holds nothing: a million boards would pay for it.
    for (size_t c = 0; c < gridColumns.size(); ++c)
        if (shown[c])
            values[TAB_pcbs.Model().ColumnAt(static_cast<int>(c)).index] =
                PcbColumns::Cell(rows, board, gridColumns[c]);
    return values;
}

std::vector<std::vector<kit::Value>> PcbsDlg::GridRows(const std::vector<int>& boards) const {
    std::vector<bool> shown;
    for (size_t c = 0; c < gridColumns.size(); ++c)
        shown.push_back(!TAB_pcbs.Model().ColumnAt(static_cast<int>(c)).hidden);
    std::vector<std::vector<kit::Value>> out(boards.size());
    auto build = [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i)
            out[i] = GridRow(boards[i], shown);
    };
    // A long list is made by a few threads at once: the cells only share texts of the rows,
    // which are not changed meanwhile.
    constexpr size_t kPerThread = 25000;
    const size_t threads = std::min<size_t>({4, std::max(1u, std::thread::hardware_concurrency()),
                                             (boards.size() + kPerThread - 1) / kPerThread});
    if (threads <= 1) {
        build(0, boards.size());
        return out;
    }
    std::vector<std::thread> helpers;
    const size_t chunk = (boards.size() + threads - 1) / threads;
    for (size_t t = 1; t < threads; ++t)
        helpers.emplace_back(build, t * chunk, std::min(boards.size(), (t + 1) * chunk));
    build(0, std::min(boards.size(), chunk));
    for (std::thread& h : helpers)
        h.join();
    return out;
}

void PcbsDlg::LoadPcbList(bool asc) {
    std::vector<int> ticked;
    for (int i = 0; i < faultOptions->GetCount(); ++i)
        if (faultOptions->BoxAt(i).isChecked())
            ticked.push_back(i);
    std::vector<int> boards = rows.Filtered(stateFilter, ticked, asc);
    if (searching)
        boards.erase(std::remove_if(boards.begin(), boards.end(),
                                    [&](int b) { return b >= static_cast<int>(found.size()) || !found[b]; }),
                     boards.end());
    std::vector<std::vector<kit::Value>> grid = GridRows(boards);
    TAB_pcbs.Clear();
    TAB_pcbs.AddRows(std::move(grid));
    gridSorted = false;
    TAB_pcbs.SetSortMark(0, !asc);
    ShowCount();
}

void PcbsDlg::ShowCount() {
    if (rows.Listed() == 0) {
        L_Count.setText(tr("No boards yet — New… adds one, File, Import boards from CSV… brings a spreadsheet."));
        return;
    }
    const QLocale english(QLocale::English);
    QString text = QStringLiteral("%1 of %2 boards")
                       .arg(english.toString(TAB_pcbs.GetCount()), english.toString(rows.Listed()));
    // The boards listed are then those found by their own texts only: never passed off as all.
    if (searching && !logError.isEmpty())
        text += QStringLiteral(". The logs could not be searched: ") + logError;
    L_Count.setText(text);
}

void PcbsDlg::ApplyFilters() {
    stateFilter = DL_State.GetData().ToInt64();
    const kit::Value current = TAB_pcbs.IsCursor() ? TAB_pcbs.GetKey() : kit::Value();
    LoadPcbList(ascending);
    // The board the user was on stays current while the filters still list it.
    if (!current.IsNull())
        TAB_pcbs.FindSetCursor(current);
}

void PcbsDlg::SearchChanged() {
    if (SearchText::Words(ES_Search.text()).empty()) {
        search->Cancel();
        searching = false;
        found.clear();
        foundByEntry.clear();
        logError.clear();
        LoadPcbList(ascending);
        return;
    }
    search->Search(ES_Search.text());
    if (search->Reading())
        L_Count.setText(QStringLiteral("Searching the repair logs…"));
}

void PcbsDlg::Searched(PcbSearch::Result result) {
    if (result.serial != search->Serial())
        return; // typed over since
    searching = true;
    found = std::move(result.found);
    foundByEntry = std::move(result.byEntry);
    logError = std::move(result.logError);
    LoadPcbList(ascending);
}

void PcbsDlg::FinishSearch() {
    search->Finish();
}

QString PcbsDlg::LogToolTip(int row, int column) const {
    if (column != 0 || !searching)
        return {};
    const auto it = foundByEntry.find(rows.IndexOf(TAB_pcbs.Get(row, 0).ToInt64()));
    if (it == foundByEntry.end())
        return {};
    kit::Sql sql;
    if (!sql.Execute(QStringLiteral("select ACTION_DATE, COMMENTARY from PCB_ACTION where ID = ?"),
                     {kit::Value(it->second)}) ||
        !sql.Fetch())
        return {};
    return QStringLiteral("Log, %1: %2").arg(kit::FormatDate(sql[0].ToDateTime().date()), sql[1].ToText());
}

void PcbsDlg::SortByColumn(int column) {
    if (column < 0 || column >= static_cast<int>(gridColumns.size()))
        return;
    const PcbColumns::Kind kind = gridColumns[column];
    if (kind == PcbColumns::Game) {
        // The rows listed stay the same: only their order changes, to the maker/game order in the
        // other direction, boards of one maker and game in ID order as the statement gives them.
        // A click reverses the game order on screen; from another column's order it starts
        // ascending.
        ascending = gridSorted ? true : !ascending;
        const std::vector<int> boards = ShownBoards();
        std::vector<int> order(boards.size());
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(), [&](int a, int b) {
            const int ra = rows.Rank(boards[a]), rb = rows.Rank(boards[b]);
            if (ra != rb)
                return ascending ? ra < rb : ra > rb;
            return rows.At(boards[a]).id < rows.At(boards[b]).id;
        });
        TAB_pcbs.Model().Reorder(order);
        gridSorted = false;
        TAB_pcbs.SetSortMark(0, !ascending);
        return;
    }
    // A second click on the same column reverses it; any other column starts ascending.
    const bool descending = gridSorted && sortColumn == column ? !sortDescending : false;
    const int n = TAB_pcbs.GetCount();
    std::vector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    auto sorted = [&](auto key) {
        std::vector<decltype(key(0))> keys;
        keys.reserve(n);
        for (int r = 0; r < n; ++r)
            keys.push_back(key(r));
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return descending ? keys[b] < keys[a] : keys[a] < keys[b]; });
    };
    switch (PcbColumns::SortBy(kind)) {
    case PcbColumns::SortAs::Date: // no date first, as the database orders NULL
        sorted([&](int r) {
            const QDate d = TAB_pcbs.Get(r, TAB_pcbs.Model().ColumnAt(column).index).ToDate();
            return d.isValid() ? d.toJulianDay() : std::numeric_limits<qint64>::min();
        });
        break;
    case PcbColumns::SortAs::Number:
        sorted([&](int r) { return TAB_pcbs.Get(r, TAB_pcbs.Model().ColumnAt(column).index).ToInt64(); });
        break;
    case PcbColumns::SortAs::Text: {
        QCollator collator;
        std::vector<QCollatorSortKey> keys;
        keys.reserve(n);
        for (int r = 0; r < n; ++r)
            keys.push_back(collator.sortKey(TAB_pcbs.GetShownText(r, column)));
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            const int c = keys[a].compare(keys[b]);
            return descending ? c > 0 : c < 0;
        });
        break;
    }
    }
    TAB_pcbs.Model().Reorder(order);
    TAB_pcbs.SetSortMark(column, descending);
    gridSorted = true;
    sortColumn = column;
    sortDescending = descending;
}

void PcbsDlg::PcbListMenu() {
    TAB_pcbs.AddAction(kit::RowAction::Add, QStringLiteral("Create"), [this] { NewPcb(); });
    TAB_pcbs.AddAction(kit::RowAction::Edit, QStringLiteral("Edit"), [this] { EditPcb(0); });
    TAB_pcbs.AddAction(kit::RowAction::Remove, QStringLiteral("Remove"), [this] { RemovePcb(); });
    undoAction = &TAB_pcbs.AddAction(
        kit::RowAction::Other, QStringLiteral("Undo removal"), [this] { UndoRemoval(); },
        [this] { return lastRemoval != 0; });
    undoAction->setShortcut(QKeySequence::Undo);
    // Anywhere in the window: the search field keeps its own undo while it has the focus.
    undoAction->setShortcutContext(Qt::WindowShortcut);
    addAction(undoAction);
    if (BoardReports::Hooks().printLabels)
        TAB_pcbs.AddAction(
            kit::RowAction::Other, QStringLiteral("Print labels…"), [this] { PrintLabels(); },
            [this] { return TAB_pcbs.IsSelection(); });
}

void PcbsDlg::UndoRemoval() {
    if (lastRemoval == 0)
        return;
    kit::Session& db = kit::Session::Current();
    int64_t id = 0;
    const kit::WriteOutcome outcome = RemovedItems::Restore(db, lastRemoval, id);
    if (outcome != kit::WriteOutcome::Done) {
        if (outcome == kit::WriteOutcome::Removed)
            kit::PromptOK(QStringLiteral("This was put back already."));
        else
            kit::PromptWrite([outcome] { return outcome; }, {},
                             [&db] { kit::PromptFailure(QStringLiteral("The board could not be put back."), db); });
    } else {
        BoardChanged(id);
        LoadPcbList(ascending);
        TAB_pcbs.FindSetCursor(id);
    }
    lastRemoval = 0;
    undoAction->setText(QStringLiteral("Undo removal"));
    TAB_pcbs.UpdateActions();
}

std::vector<int64_t> PcbsDlg::ChosenBoards() const {
    std::vector<int64_t> ids;
    for (int row : TAB_pcbs.GetSelection())
        ids.push_back(TAB_pcbs.Get(row, KEY).ToInt64());
    return ids;
}

void PcbsDlg::PrintLabels() {
    if (!BoardReports::Hooks().printLabels)
        return;
    const std::vector<int64_t> chosen = ChosenBoards();
    if (chosen.empty()) {
        kit::PromptOK(QStringLiteral("Choose the boards to label in the list first."));
        return;
    }
    std::vector<int64_t> listed;
    if (chosen.size() == 1)
        for (int r = 0; r < TAB_pcbs.GetCount(); ++r)
            listed.push_back(TAB_pcbs.Get(r, KEY).ToInt64());
    BoardReports::Hooks().printLabels(kit::Session::Current(), chosen, listed);
}

void PcbsDlg::HeaderMenu(kit::Bar& bar) {
    for (PcbColumns::Kind kind : PcbColumns::Optional())
        bar.Add(PcbColumns::Title(kind), [this, kind] { ShowColumn(kind, !IsColumnShown(kind)); })
            .Check(IsColumnShown(kind));
}

int PcbsDlg::GridColumn(PcbColumns::Kind kind) const {
    const auto it = std::find(gridColumns.begin(), gridColumns.end(), kind);
    return it == gridColumns.end() ? -1 : static_cast<int>(it - gridColumns.begin());
}

bool PcbsDlg::IsColumnShown(PcbColumns::Kind kind) const {
    const int column = GridColumn(kind);
    return column >= 0 && !TAB_pcbs.Model().ColumnAt(column).hidden;
}

void PcbsDlg::ShowColumn(PcbColumns::Kind kind, bool show) {
    if (!PcbColumns::IsOptional(kind) || show == IsColumnShown(kind))
        return;
    if (show && PcbColumns::NeedsLogSummary(kind) && !rows.HasLogSummary())
        LoadLogSummary();
    if (GridColumn(kind) < 0)
        AddGridColumn(kind);
    else
        TAB_pcbs.HideColumn(GridColumn(kind), !show);
    // The rows get the column's values (or lose them), in the order they are shown.
    const int current = TAB_pcbs.IsCursor() ? rows.IndexOf(TAB_pcbs.GetKey().ToInt64()) : -1;
    std::vector<std::vector<kit::Value>> grid = GridRows(ShownBoards());
    TAB_pcbs.Clear();
    TAB_pcbs.AddRows(std::move(grid));
    if (current >= 0)
        TAB_pcbs.FindSetCursor(rows.At(current).id);
    SaveColumns();
}

std::vector<int> PcbsDlg::ShownBoards() const {
    std::vector<int> boards(TAB_pcbs.GetCount());
    for (int r = 0; r < TAB_pcbs.GetCount(); ++r)
        boards[r] = rows.IndexOf(TAB_pcbs.Get(r, 0).ToInt64());
    return boards;
}

QString PcbsDlg::IniPath() const {
    const QString db = DatabasePath();
    return db.isEmpty() ? QString() : QFileInfo(db).dir().filePath(QStringLiteral("DUVO.ini"));
}

void PcbsDlg::SaveColumns() const {
    PcbColumns::Choice choice;
    QStringList widths;
    for (size_t c = 0; c < gridColumns.size(); ++c) {
        if (TAB_pcbs.Model().ColumnAt(static_cast<int>(c)).hidden)
            continue;
        if (PcbColumns::IsOptional(gridColumns[c]))
            choice.shown.push_back(gridColumns[c]);
        widths << QString::number(TAB_pcbs.horizontalHeader()->sectionSize(static_cast<int>(c)));
    }
    choice.widths = widths.join(QLatin1Char(' '));
    PcbColumns::Write(IniPath(), choice);
}

void PcbsDlg::BoardChanged(int64_t id) {
    search->Pause();
    const int board = rows.Reload(kit::Session::Current(), id);
    if (board >= 0)
        search->Changed(board);
    search->Resume();
    search->Finish();
}

void PcbsDlg::NewPcb() {
    const int64_t id = PcbDlg::RunNew(kit::Session::Current());
    if (id == 0)
        return;
    BoardChanged(id);
    LoadPcbList(ascending);
    TAB_pcbs.FindSetCursor(id);
}

bool PcbsDlg::EditBoard(int64_t id) {
    return PcbDlg::RunExisting(kit::Session::Current(), id);
}

void PcbsDlg::EditPcb(int64_t id) {
    if (id == 0) {
        if (!TAB_pcbs.IsCursor())
            return;
        id = TAB_pcbs.GetKey().ToInt64();
    }
    const bool stored = EditBoard(id);
    // The log may have changed through the editor's tree even when the editor was cancelled.
    BoardChanged(id);
    if (!stored)
        return;
    // Back in the order the list was in, on the board just edited, in view.
    LoadPcbList(ascending);
    TAB_pcbs.FindSetCursor(id);
}

void PcbsDlg::RemovePcb() {
    if (!TAB_pcbs.IsCursor())
        return;
    const int row = TAB_pcbs.GetCursor();
    const int64_t id = TAB_pcbs.GetKey().ToInt64();
    if (!kit::PromptYesNoSafe(QStringLiteral("Delete PCB ?")))
        return;
    kit::Session& db = kit::Session::Current();
    db.ClearError();
    const QString what =
        QStringLiteral("%1 %2").arg(TAB_pcbs.Get(row, GAME).ToText(), TAB_pcbs.Get(row, TAG).ToText()).trimmed();
    int64_t removal = 0;
    const kit::WriteOutcome outcome = BoardRemoval::Remove(db, id, &removal);
    if (outcome != kit::WriteOutcome::Done) {
        kit::PromptWrite(
            [outcome] { return outcome; }, {},
            [&db] { kit::PromptFailure(QStringLiteral("The board could not be deleted."), db); });
        // The board is shown as the file has it now: gone when another program removed it.
        BoardChanged(id);
        if (rows.IndexOf(id) < 0) {
            TAB_pcbs.Remove(row);
            TAB_pcbs.SetCursor(std::min(row, TAB_pcbs.GetCount() - 1));
        }
        ShowCount();
        return;
    }
    search->Pause();
    rows.Remove(rows.IndexOf(id));
    search->Resume();
    TAB_pcbs.Remove(row);
    // The next board takes the removed one's place (the last one, when it was the last).
    TAB_pcbs.SetCursor(std::min(row, TAB_pcbs.GetCount() - 1));
    ShowCount();
    if (removal != 0) {
        lastRemoval = removal;
        undoAction->setText(QStringLiteral("Undo removal of %1").arg(what));
        TAB_pcbs.UpdateActions();
    }
}
