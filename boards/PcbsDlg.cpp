#include "boards/PcbsDlg.h"

#include "boards/BoardLabelScan.h"
#include "boards/BoardRemoval.h"
#include "boards/FaultBoxes.h"
#include "boards/PcbDlg.h"
#include "boards/PcbListModel.h"
#include "boards/SearchText.h"
#include "db/RemovedItems.h"
#include "forms/FormSetup.h"
#include "kit/sql/Dates.h"
#include "kit/sql/Session.h"
#include "kit/sql/Statement.h"
#include "kit/ui/DropList.h"
#include "kit/ui/Prompts.h"
#include "kit/ui/TextKeys.h"
#include "kit/ui/WindowPlace.h"
#include "ui_PcbsLayout.h"

#include <QAction>
#include <QCollator>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QShortcut>
#include <algorithm>
#include <functional>
#include <limits>
#include <numeric>
#include <thread>

namespace {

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

// The shares of the grid's width the four columns always there open with, and an optional one.
constexpr int kFixedWeights[] = {346, 82, 81, 82};
constexpr int kOptionalWeight = 82;

QKeySequence KeyOf(const QKeyEvent& event) {
    return QKeySequence(
        QKeyCombination(event.modifiers() & ~Qt::KeypadModifier, static_cast<Qt::Key>(event.key())));
}

QAction* GridAction(QTableView& grid, QMenu& menu, const QString& text, const QList<QKeySequence>& keys) {
    auto* action = new QAction(text, &grid);
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WidgetShortcut);
    action->setShortcutVisibleInContextMenu(true);
    grid.addAction(action);
    menu.addAction(action);
    return action;
}

// The faults the list offers, in the order of their boxes (and of the board editor's entries).
bool ReadFaults(kit::Session& session, std::vector<std::pair<int64_t, QString>>& faults) {
    kit::Statement st(session, QStringLiteral("select ID, LABEL from PCB_FAULT order by LABEL"));
    kit::Statement::Step step;
    while ((step = st.Next()) == kit::Statement::Step::Row)
        faults.emplace_back(st.Int64(0), st.Text(1));
    return step != kit::Statement::Step::Failed;
}

} // namespace

PcbsDlg::PcbsDlg(kit::Session& session, QWidget* parent)
    : QDialog(parent), session_(session), rows_(std::make_unique<PcbRows>()), reader_(StartReading()),
      form_(SetUpForm<Ui::PcbsLayout>(this)), ES_Search(*form_->ES_Search),
      TAB_pcbs(*form_->TAB_pcbs), L_Count(*form_->L_Count), BTN_New(*form_->BTN_New),
      BTN_Print(*form_->BTN_Print), BTN_Export(*form_->BTN_Export), BTN_Labels(*form_->BTN_Labels),
      BTN_Close(*form_->BTN_Close), L_Filters(*form_->L_Filters), L_State(*form_->L_State),
      DL_State(*form_->DL_State), L_Faults(*form_->L_Faults), faultOptions(new FaultBoxes(L_Faults)),
      rows(*rows_), model_(new PcbListModel(rows, this)), menu_(new QMenu(&TAB_pcbs)) {
    SetUpButtons();
    SetUpReports();
    SetUpGrid();
    PcbListMenu();
    LoadFaultFilters();
    if (!JoinReading()) {
        std::vector<std::pair<int64_t, QString>> faults;
        for (int i = 0; i < faultOptions->GetCount(); ++i)
            faults.emplace_back(faultOptions->IdAt(i), faultOptions->BoxAt(i).accessibleName());
        // Some of the boards are not the collection: the list says so and shows none.
        if (!rows.Load(session_, faults))
            TellReadFailure();
    }
    LoadStateFilter();
    if (std::any_of(model_->Columns().begin(), model_->Columns().end(), PcbColumns::NeedsLogSummary))
        LoadLogSummary();
    SetUpSearch();
    scan = new BoardLabelScan(*this, session_, [this](int64_t id) { EditPcb(id); });
    SetTabOrder();
    ascending = true;
    LoadPcbList(true);
    FitColumns();
    TAB_pcbs.setFocus();
    // From here on, each read that fails says so: the user asked for it.
    opening = false;
}

std::thread PcbsDlg::StartReading() {
    const QString path = session_.FileName();
    // A write not yet committed is seen by its own connection alone: the boards are then read on it.
    if (path.isEmpty() || session_.InTransaction())
        return {};
    return std::thread([this, path] {
        kit::Session db;
        if (!db.OpenReadOnly(path))
            return;
        db.SetBusyTimeout(2000);
        std::vector<std::pair<int64_t, QString>> faults;
        if (!ReadFaults(db, faults) || !rows_->LoadInPieces(db, path, faults))
            return;
        readFaults_ = std::move(faults);
        readAhead_ = true;
    });
}

bool PcbsDlg::JoinReading() {
    if (reader_.joinable())
        reader_.join();
    if (!readAhead_)
        return false; // read again on the window's connection, which tells what failed
    // Read with the faults the boxes show, or again.
    if (readFaults_.size() != static_cast<size_t>(faultOptions->GetCount()))
        return false;
    for (int i = 0; i < faultOptions->GetCount(); ++i)
        if (readFaults_[static_cast<size_t>(i)] !=
            std::make_pair(faultOptions->IdAt(i), faultOptions->BoxAt(i).accessibleName()))
            return false;
    return true;
}

PcbsDlg::~PcbsDlg() {
    search.reset(); // its thread reads the rows
    SaveColumns();
}

void PcbsDlg::TellReadFailure() {
    // While the window opens, one box for all its reads.
    if (opening && readFailureTold)
        return;
    readFailureTold = true;
    kit::PromptReadFailure(session_);
}

void PcbsDlg::LoadLogSummary() {
    if (!rows.LoadLogSummary(session_))
        TellReadFailure();
}

void PcbsDlg::SetUpButtons() {
    connect(&BTN_Close, &QPushButton::clicked, this, &QDialog::reject);
    connect(&BTN_New, &QPushButton::clicked, this, [this] { NewPcb(); });
    kit::KeepDialogKeys(*this);
}

void PcbsDlg::SetUpGrid() {
    TAB_pcbs.setModel(model_);
    // Fixed row heights: nothing is measured per row, so a list of any length shows at once.
    QHeaderView* rowsHeader = TAB_pcbs.verticalHeader();
    rowsHeader->setSectionResizeMode(QHeaderView::Fixed);
    rowsHeader->setDefaultSectionSize(TAB_pcbs.fontMetrics().height() + 8);
    QHeaderView* header = TAB_pcbs.horizontalHeader();
    header->setSectionsClickable(true);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setSectionResizeMode(QHeaderView::Interactive);

    const PcbColumns::Choice choice = PcbColumns::Read(IniPath());
    for (size_t c = 0; c < std::size(kFixedWeights); ++c)
        AddGridColumn(static_cast<PcbColumns::Kind>(c), kFixedWeights[c]);
    for (PcbColumns::Kind kind : choice.shown)
        AddGridColumn(kind, kOptionalWeight);
    // The widths kept last time, when they are one per column.
    const QStringList kept = choice.widths.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (kept.size() == static_cast<int>(weights_.size()))
        for (size_t c = 0; c < weights_.size(); ++c)
            weights_[c] = std::max(1, kept[static_cast<int>(c)].toInt());

    model_->toolTip = [this](int row, int column) { return LogToolTip(row, column); };
    connect(header, &QHeaderView::sectionClicked, this, [this](int column) { SortByColumn(column); });
    connect(header, &QHeaderView::sectionResized, this, [this] {
        if (fitting_)
            return;
        // Dragged by the user: the new widths are the shares from now on.
        for (size_t c = 0; c < weights_.size(); ++c)
            if (!TAB_pcbs.isColumnHidden(static_cast<int>(c)))
                weights_[c] = std::max(1, TAB_pcbs.horizontalHeader()->sectionSize(static_cast<int>(c)));
    });
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(header, &QWidget::customContextMenuRequested, this,
            [this, header](const QPoint& at) { HeaderMenu().popup(header->mapToGlobal(at)); });
    connect(TAB_pcbs.selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                // A choice made with Shift starts at the row last made current without it.
                if (!movingFromAnchor_ && !shiftClick_)
                    anchor_ = current;
                UpdateActions();
            });
    connect(TAB_pcbs.selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { UpdateActions(); });
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { UpdateActions(); });
    connect(model_, &QAbstractItemModel::rowsRemoved, this, [this] { UpdateActions(); });
    TAB_pcbs.installEventFilter(this);
    TAB_pcbs.viewport()->installEventFilter(this);
}

void PcbsDlg::AddGridColumn(PcbColumns::Kind kind, int weight) {
    model_->AddColumn(kind);
    weights_.push_back(weight);
}

void PcbsDlg::PcbListMenu() {
    createAction_ = GridAction(TAB_pcbs, *menu_, tr("Create"), {QKeySequence(Qt::Key_Insert)});
    connect(createAction_, &QAction::triggered, this, [this] { NewPcb(); });
    // Enter first: it is the key the menu shows.
    editAction_ = GridAction(TAB_pcbs, *menu_, tr("Edit"),
                             {QKeySequence(Qt::Key_Enter), QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_F2)});
    connect(editAction_, &QAction::triggered, this, [this] { EditPcb(0); });
    removeAction_ = GridAction(TAB_pcbs, *menu_, tr("Remove"), {QKeySequence(Qt::Key_Delete)});
    connect(removeAction_, &QAction::triggered, this, [this] { RemovePcb(); });
    undoAction_ = GridAction(TAB_pcbs, *menu_, tr("Undo removal"), {QKeySequence::Undo});
    // Anywhere in the window: the search field keeps its own undo while it has the focus.
    undoAction_->setShortcutContext(Qt::WindowShortcut);
    addAction(undoAction_);
    connect(undoAction_, &QAction::triggered, this, [this] { UndoRemoval(); });
    if (BoardReports::Hooks().printLabels) {
        labelsAction_ = GridAction(TAB_pcbs, *menu_, tr("Print labels…"), {});
        connect(labelsAction_, &QAction::triggered, this, [this] { PrintLabels(); });
    }
    UpdateActions();
}

void PcbsDlg::UpdateActions() {
    const bool row = CurrentRow() >= 0;
    editAction_->setEnabled(row);
    removeAction_->setEnabled(row);
    undoAction_->setEnabled(lastRemoval != 0);
    if (labelsAction_)
        labelsAction_->setEnabled(TAB_pcbs.selectionModel()->hasSelection());
}

bool PcbsDlg::ChooseMenuItem(const QString& text) {
    UpdateActions();
    for (QAction* a : menu_->actions())
        if (a->text() == text) {
            if (!a->isEnabled())
                return false;
            a->trigger();
            return true;
        }
    return false;
}

QStringList PcbsDlg::MenuItems() {
    UpdateActions();
    QStringList out;
    for (QAction* a : menu_->actions())
        out << (a->isEnabled() ? QString() : QStringLiteral("[x] ")) + a->text();
    return out;
}

void PcbsDlg::PopUpMenu(const QPoint& globalPos, bool fromKeyboard) {
    UpdateActions();
    menu_->popup(globalPos);
    if (!fromKeyboard)
        return;
    // From the keyboard its first item is highlighted, so that Enter runs it.
    for (QAction* a : menu_->actions())
        if (a->isEnabled()) {
            menu_->setActiveAction(a);
            break;
        }
}

void PcbsDlg::GridMenu(const QContextMenuEvent& event) {
    if (event.reason() == QContextMenuEvent::Mouse) {
        const QModelIndex at = TAB_pcbs.indexAt(TAB_pcbs.viewport()->mapFromGlobal(event.globalPos()));
        if (at.isValid() && at.row() != CurrentRow())
            SetCurrentRow(at.row());
        PopUpMenu(event.globalPos(), false);
        return;
    }
    // From the keyboard (the Menu key, Shift+F10): under the current row.
    const int row = CurrentRow();
    const QRect cell = row >= 0 ? TAB_pcbs.visualRect(model_->index(row, 0)) : QRect();
    PopUpMenu(TAB_pcbs.viewport()->mapToGlobal(cell.isValid() ? cell.bottomLeft() : QPoint(0, 0)), true);
}

bool PcbsDlg::ShiftMove(const QKeyEvent& key) {
    // Qt's own Shift moves start where the mouse last pressed, not at the row the program made
    // current since.
    const int n = model_->rowCount();
    if ((key.modifiers() & ~Qt::KeypadModifier) != Qt::ShiftModifier || n == 0)
        return false;
    const int current = std::max(0, TAB_pcbs.currentIndex().row());
    const int page = std::max(1, TAB_pcbs.viewport()->height() / std::max(1, TAB_pcbs.verticalHeader()->defaultSectionSize()));
    int row = current;
    switch (key.key()) {
    case Qt::Key_Up:
        row = current - 1;
        break;
    case Qt::Key_Down:
        row = current + 1;
        break;
    case Qt::Key_PageUp:
        row = current - page;
        break;
    case Qt::Key_PageDown:
        row = current + page;
        break;
    case Qt::Key_Home:
        row = 0;
        break;
    case Qt::Key_End:
        row = n - 1;
        break;
    default:
        return false;
    }
    row = std::clamp(row, 0, n - 1);
    const int from = anchor_.isValid() ? anchor_.row() : current;
    const int last = std::max(0, model_->columnCount() - 1);
    movingFromAnchor_ = true;
    TAB_pcbs.selectionModel()->setCurrentIndex(model_->index(row, 0), QItemSelectionModel::NoUpdate);
    TAB_pcbs.selectionModel()->select(
        QItemSelection(model_->index(std::min(from, row), 0), model_->index(std::max(from, row), last)),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    movingFromAnchor_ = false;
    TAB_pcbs.scrollTo(model_->index(row, 0));
    return true;
}

bool PcbsDlg::GridKey(QKeyEvent& key) {
    if (key.key() == Qt::Key_F10 && (key.modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier) {
        GridMenu(QContextMenuEvent(QContextMenuEvent::Keyboard, QPoint(), QPoint(), key.modifiers()));
        return true;
    }
    // An item's key reaches the grid itself when no shortcut took it (the window is not the
    // active one, say): the same items answer it.
    UpdateActions();
    const QKeySequence pressed = KeyOf(key);
    for (QAction* a : menu_->actions())
        if (a->isEnabled() && a->shortcuts().contains(pressed)) {
            a->trigger();
            return true;
        }
    shiftClick_ = false;
    return ShiftMove(key);
}

bool PcbsDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &TAB_pcbs) {
        switch (event->type()) {
        case QEvent::KeyPress:
            return GridKey(*static_cast<QKeyEvent*>(event));
        case QEvent::ContextMenu:
            GridMenu(*static_cast<QContextMenuEvent*>(event));
            return true;
        case QEvent::FocusIn: {
            // Qt makes the first row current when a view without one gets the focus; here focus
            // alone chooses nothing, and the first arrow key goes to the first row.
            const bool hadCurrent = TAB_pcbs.currentIndex().isValid();
            static_cast<QObject&>(TAB_pcbs).event(event);
            if (!hadCurrent && TAB_pcbs.currentIndex().isValid() && CurrentRow() < 0)
                TAB_pcbs.selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
            return true;
        }
        default:
            return false;
        }
    }
    if (watched == TAB_pcbs.viewport()) {
        if (event->type() == QEvent::ContextMenu) {
            GridMenu(*static_cast<QContextMenuEvent*>(event));
            return true;
        }
        if (event->type() == QEvent::MouseButtonPress)
            shiftClick_ = static_cast<QMouseEvent*>(event)->modifiers() & Qt::ShiftModifier;
        if (event->type() == QEvent::MouseButtonDblClick) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            const QModelIndex at = TAB_pcbs.indexAt(mouse->position().toPoint());
            if (mouse->button() != Qt::LeftButton || !at.isValid())
                return false;
            if (at.row() != CurrentRow())
                SetCurrentRow(at.row());
            EditPcb(0);
            return true;
        }
        if (event->type() == QEvent::Resize) {
            auto* sized = static_cast<QResizeEvent*>(event);
            if (sized->oldSize().width() >= 0)
                GridResized(sized->size().width() - sized->oldSize().width());
        }
        return false;
    }
    return QDialog::eventFilter(watched, event);
}

void PcbsDlg::FitColumns() {
    const int total = TAB_pcbs.viewport()->width();
    double sum = 0;
    for (size_t c = 0; c < weights_.size(); ++c)
        if (!TAB_pcbs.isColumnHidden(static_cast<int>(c)))
            sum += weights_[c];
    if (total <= 0 || sum <= 0)
        return;
    fitting_ = true;
    int left = total;
    int last = -1;
    for (size_t c = 0; c < weights_.size(); ++c) {
        if (TAB_pcbs.isColumnHidden(static_cast<int>(c)))
            continue;
        const int width = std::max(8, static_cast<int>(total * weights_[c] / sum));
        TAB_pcbs.horizontalHeader()->resizeSection(static_cast<int>(c), width);
        left -= width;
        last = static_cast<int>(c);
    }
    // What rounding left over goes to the last column, so the columns fill the grid exactly.
    if (last >= 0 && left > 0)
        TAB_pcbs.horizontalHeader()->resizeSection(last, TAB_pcbs.horizontalHeader()->sectionSize(last) + left);
    fitting_ = false;
    fitted_ = true;
}

void PcbsDlg::ColumnWidths(const QString& widths) {
    const QStringList parts = widths.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    int i = 0;
    for (size_t c = 0; c < weights_.size() && i < parts.size(); ++c)
        if (!TAB_pcbs.isColumnHidden(static_cast<int>(c)))
            weights_[c] = std::max(1, parts[i++].toInt());
    FitColumns();
}

void PcbsDlg::showEvent(QShowEvent* event) {
    // The width the window opens with is shared anew: the widths kept are proportions.
    if (!placed_)
        FitColumns();
    placed_ = true;
    QDialog::showEvent(event);
}

void PcbsDlg::GridResized(int grown) {
    if (!placed_) {
        FitColumns();
        return;
    }
    if (grown == 0)
        return;
    // The game and the type need no more room than they have: the tag and the location take
    // what the window gains or gives, in their proportion.
    QHeaderView& header = *TAB_pcbs.horizontalHeader();
    std::vector<int> takers;
    int takersWidth = 0;
    for (PcbColumns::Kind kind : {PcbColumns::Tag, PcbColumns::Location}) {
        const int c = model_->ColumnOf(kind);
        takers.push_back(c);
        takersWidth += header.sectionSize(c);
    }
    if (takersWidth + grown <= 0)
        return;
    fitting_ = true;
    int left = grown;
    for (size_t k = 0; k < takers.size(); ++k) {
        const int width = header.sectionSize(takers[k]);
        const int share = k + 1 == takers.size() ? left : grown * width / std::max(1, takersWidth);
        header.resizeSection(takers[k], std::max(8, width + share));
        left -= share;
    }
    fitting_ = false;
    for (size_t c = 0; c < weights_.size(); ++c)
        if (!TAB_pcbs.isColumnHidden(static_cast<int>(c)))
            weights_[c] = std::max(1, header.sectionSize(static_cast<int>(c)));
}

void PcbsDlg::SetUpSearch() {
    search = std::make_unique<PcbSearch>(rows, session_.FileName(), this,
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

void PcbsDlg::SetUpReports() {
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
    list.title = windowTitle();
    QStringList filters;
    if (stateFilter != 0)
        filters << tr("State: %1").arg(DL_State.currentText());
    QStringList ticked;
    for (int i = 0; i < faultOptions->GetCount(); ++i)
        if (faultOptions->BoxAt(i).isChecked())
            ticked << faultOptions->BoxAt(i).text().replace(QLatin1String("&&"), QLatin1String("&"));
    if (!ticked.isEmpty())
        filters << tr("Fault(s): %1").arg(ticked.join(QStringLiteral(", ")));
    list.filters = filters.join(QStringLiteral("; "));
    list.state = [this](int row) { return rows.StateLabel(model_->BoardAt(row)); };
    const int n = model_->rowCount();
    list.count = n == 1 ? tr("1 board") : tr("%1 boards").arg(QLocale(QLocale::English).toString(n));
    return list;
}

void PcbsDlg::LoadStateFilter() {
    stateFilter = 0;
    // The states as the list read them, in the file's row order, each in its colours.
    DL_State.Add(0, tr("All"));
    for (const PcbRows::Named& state : rows.States())
        DL_State.Add(state.id, kit::AttrText{state.text, state.ink, state.paper});
    DL_State.SetData(0);
    connect(&DL_State, qOverload<int>(&QComboBox::activated), this, [this] { ApplyFilters(); });
}

// Reading order: the search and the buttons beside it, the list, its filters; Close last. The
// form has it but for the fault boxes, which are made here.
void PcbsDlg::SetTabOrder() {
    QWidget* previous = &DL_State;
    for (int i = 0; i < faultOptions->GetCount(); ++i) {
        QWidget::setTabOrder(previous, &faultOptions->BoxAt(i));
        previous = &faultOptions->BoxAt(i);
    }
    QWidget::setTabOrder(previous, &BTN_Close);
}

void PcbsDlg::LoadFaultFilters() {
    std::vector<std::pair<int64_t, QString>> faults;
    const bool read = ReadFaults(session_, faults);
    for (const auto& [id, label] : faults)
        faultOptions->Add(id, label);
    if (!read)
        TellReadFailure();
    for (int i = 0; i < faultOptions->GetCount(); ++i)
        connect(&faultOptions->BoxAt(i), &QCheckBox::toggled, this, [this] { ApplyFilters(); });
    // Tall enough to show every fault filter, as far as the screen allows.
    resize(width(), height() + faultOptions->Shortfall());
    kit::FitOnScreen(*this, minimumSize());
}

void PcbsDlg::LoadPcbList(bool asc) {
    std::vector<int> ticked;
    for (int i = 0; i < faultOptions->GetCount(); ++i)
        if (faultOptions->BoxAt(i).isChecked())
            ticked.push_back(i);
    std::vector<int> boards = rows.Filtered(stateFilter, ticked, asc, searching ? &found : nullptr);
    model_->SetBoards(std::move(boards));
    gridSorted = false;
    QHeaderView* header = TAB_pcbs.horizontalHeader();
    header->setSortIndicatorShown(true);
    header->setSortIndicator(0, asc ? Qt::AscendingOrder : Qt::DescendingOrder);
    ShowCount();
}

void PcbsDlg::ShowCount() {
    if (rows.Listed() == 0) {
        L_Count.setText(tr("No boards yet — New… adds one, File, Import boards from CSV… brings a spreadsheet."));
        return;
    }
    const QLocale english(QLocale::English);
    QString text = tr("%1 of %2 boards").arg(english.toString(model_->rowCount()), english.toString(rows.Listed()));
    // The boards listed are then those found by their own texts only: never passed off as all.
    if (searching && !logError.isEmpty())
        text += tr(". The logs could not be searched: %1").arg(logError);
    L_Count.setText(text);
}

void PcbsDlg::ApplyFilters() {
    stateFilter = DL_State.GetData().ToInt64();
    const int64_t current = CurrentBoard();
    LoadPcbList(ascending);
    // The board the user was on stays current while the filters still list it.
    if (current != 0)
        SetCurrentBoard(current);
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
        L_Count.setText(tr("Searching the repair logs…"));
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
    const int board = model_->BoardAt(row);
    const auto it = std::lower_bound(foundByEntry.begin(), foundByEntry.end(), board,
                                     [](const std::pair<int, int64_t>& e, int b) { return e.first < b; });
    if (it == foundByEntry.end() || it->first != board)
        return {};
    kit::Statement st(session_, QStringLiteral("select ACTION_DATE, COMMENTARY from PCB_ACTION where ID = ?"));
    if (!st.BindInt64(1, it->second) || st.Next() != kit::Statement::Step::Row)
        return {};
    return tr("Log, %1: %2").arg(kit::FormatDate(st.Get(0).ToDateTime().date()), st.Text(1));
}

void PcbsDlg::SortByColumn(int column) {
    const std::vector<PcbColumns::Kind>& columns = model_->Columns();
    if (column < 0 || column >= static_cast<int>(columns.size()))
        return;
    const PcbColumns::Kind kind = columns[static_cast<size_t>(column)];
    const std::vector<int>& boards = model_->Boards();
    const int n = static_cast<int>(boards.size());
    std::vector<int> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    QHeaderView* header = TAB_pcbs.horizontalHeader();
    if (kind == PcbColumns::Game) {
        // The rows listed stay the same: only their order changes, to the maker/game order in the
        // other direction, boards of one maker and game in ID order as the statement gives them.
        // A click reverses the game order on screen; from another column's order it starts
        // ascending.
        ascending = gridSorted ? true : !ascending;
        std::sort(order.begin(), order.end(), [&](int a, int b) {
            const int ra = rows.Rank(boards[a]), rb = rows.Rank(boards[b]);
            if (ra != rb)
                return ascending ? ra < rb : ra > rb;
            return rows.At(boards[a]).id < rows.At(boards[b]).id;
        });
        model_->Reorder(order);
        gridSorted = false;
        header->setSortIndicator(0, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
        return;
    }
    // A second click on the same column reverses it; any other column starts ascending.
    const bool descending = gridSorted && sortColumn == column ? !sortDescending : false;
    auto sorted = [&](auto key) {
        std::vector<decltype(key(0))> keys;
        keys.reserve(static_cast<size_t>(n));
        for (int r = 0; r < n; ++r)
            keys.push_back(key(boards[r]));
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return descending ? keys[b] < keys[a] : keys[a] < keys[b]; });
    };
    switch (PcbColumns::SortBy(kind)) {
    case PcbColumns::SortAs::Date: // no date first, as the database orders NULL
        sorted([&](int board) {
            const QDate d = PcbColumns::Cell(rows, board, kind).ToDate();
            return d.isValid() ? d.toJulianDay() : std::numeric_limits<qint64>::min();
        });
        break;
    case PcbColumns::SortAs::Number:
        sorted([&](int board) { return PcbColumns::Cell(rows, board, kind).ToInt64(); });
        break;
    case PcbColumns::SortAs::Text: {
        QCollator collator;
        std::vector<QCollatorSortKey> keys;
        keys.reserve(static_cast<size_t>(n));
        for (int r = 0; r < n; ++r)
            keys.push_back(collator.sortKey(PcbColumns::Text(rows, boards[r], kind)));
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            const int c = keys[a].compare(keys[b]);
            return descending ? c > 0 : c < 0;
        });
        break;
    }
    }
    model_->Reorder(order);
    header->setSortIndicator(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    gridSorted = true;
    sortColumn = column;
    sortDescending = descending;
}

void PcbsDlg::UndoRemoval() {
    if (lastRemoval == 0)
        return;
    int64_t id = 0;
    const kit::WriteOutcome outcome = RemovedItems::Restore(session_, lastRemoval, id);
    if (outcome != kit::WriteOutcome::Done) {
        if (outcome == kit::WriteOutcome::Removed)
            kit::PromptOK(tr("This was put back already."));
        else
            kit::PromptWrite([outcome] { return outcome; }, {},
                             [this] { kit::PromptFailure(tr("The board could not be put back."), session_); });
    } else {
        BoardChanged(id);
        LoadPcbList(ascending);
        SetCurrentBoard(id);
    }
    lastRemoval = 0;
    undoAction_->setText(tr("Undo removal"));
    UpdateActions();
}

int PcbsDlg::CurrentRow() const {
    const QModelIndex current = TAB_pcbs.currentIndex();
    if (!current.isValid() || !TAB_pcbs.selectionModel()->isRowSelected(current.row(), QModelIndex()))
        return -1;
    return current.row();
}

void PcbsDlg::SetCurrentRow(int row) {
    if (row < 0 || row >= model_->rowCount() || model_->columnCount() == 0) {
        TAB_pcbs.selectionModel()->clearSelection();
        TAB_pcbs.selectionModel()->clearCurrentIndex();
        return;
    }
    const QModelIndex i = model_->index(row, 0);
    // Through the view, so that a choice with Shift starts from here.
    TAB_pcbs.setCurrentIndex(i);
    TAB_pcbs.selectionModel()->select(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    anchor_ = i;
    TAB_pcbs.scrollTo(i);
}

bool PcbsDlg::SetCurrentBoard(int64_t id) {
    const int row = model_->RowOf(id);
    if (row < 0)
        return false;
    SetCurrentRow(row);
    return true;
}

int64_t PcbsDlg::CurrentBoard() const {
    const int row = CurrentRow();
    return row < 0 ? 0 : model_->IdAt(row);
}

QString PcbsDlg::ShownText(int row, int column) const {
    // A column taken away shows nothing.
    return TAB_pcbs.isColumnHidden(column) ? QString() : model_->Text(row, column);
}

std::vector<int64_t> PcbsDlg::ChosenBoards() const {
    // From the selection's ranges: a whole list chosen is one range, however long.
    const int n = model_->rowCount();
    std::vector<bool> chosen(static_cast<size_t>(n), false);
    for (const QItemSelectionRange& range : TAB_pcbs.selectionModel()->selection())
        for (int r = std::max(0, range.top()); r <= range.bottom() && r < n; ++r)
            chosen[static_cast<size_t>(r)] = true;
    std::vector<int64_t> ids;
    for (int r = 0; r < n; ++r)
        if (chosen[static_cast<size_t>(r)])
            ids.push_back(model_->IdAt(r));
    return ids;
}

void PcbsDlg::PrintLabels() {
    if (!BoardReports::Hooks().printLabels)
        return;
    const std::vector<int64_t> chosen = ChosenBoards();
    if (chosen.empty()) {
        kit::PromptOK(tr("Choose the boards to label in the list first."));
        return;
    }
    std::vector<int64_t> listed;
    if (chosen.size() == 1)
        for (int r = 0; r < model_->rowCount(); ++r)
            listed.push_back(model_->IdAt(r));
    BoardReports::Hooks().printLabels(session_, chosen, listed);
}

QMenu& PcbsDlg::HeaderMenu() {
    if (!headerMenu_) {
        headerMenu_ = new QMenu(TAB_pcbs.horizontalHeader());
        for (PcbColumns::Kind kind : PcbColumns::Optional()) {
            QAction* a = headerMenu_->addAction(PcbColumns::Title(kind));
            a->setCheckable(true);
            connect(a, &QAction::triggered, this, [this, kind](bool on) { ShowColumn(kind, on); });
        }
        connect(headerMenu_, &QMenu::aboutToShow, this, [this] {
            const std::vector<PcbColumns::Kind> kinds = PcbColumns::Optional();
            for (size_t i = 0; i < kinds.size(); ++i)
                headerMenu_->actions()[static_cast<int>(i)]->setChecked(IsColumnShown(kinds[i]));
        });
    }
    const std::vector<PcbColumns::Kind> kinds = PcbColumns::Optional();
    for (size_t i = 0; i < kinds.size(); ++i)
        headerMenu_->actions()[static_cast<int>(i)]->setChecked(IsColumnShown(kinds[i]));
    return *headerMenu_;
}

int PcbsDlg::GridColumn(PcbColumns::Kind kind) const {
    return model_->ColumnOf(kind);
}

bool PcbsDlg::IsColumnShown(PcbColumns::Kind kind) const {
    const int column = GridColumn(kind);
    return column >= 0 && !TAB_pcbs.isColumnHidden(column);
}

void PcbsDlg::ShowColumn(PcbColumns::Kind kind, bool show) {
    if (!PcbColumns::IsOptional(kind) || show == IsColumnShown(kind))
        return;
    if (show && PcbColumns::NeedsLogSummary(kind) && !rows.HasLogSummary())
        LoadLogSummary();
    if (GridColumn(kind) < 0)
        AddGridColumn(kind, kOptionalWeight);
    else
        TAB_pcbs.setColumnHidden(GridColumn(kind), !show);
    // The cells are read from the boards as they are shown: nothing to fill in.
    if (fitted_)
        FitColumns();
    SaveColumns();
}

QString PcbsDlg::IniPath() const {
    const QString db = session_.FileName();
    return db.isEmpty() ? QString() : QFileInfo(db).dir().filePath(QStringLiteral("DUVO.ini"));
}

void PcbsDlg::SaveColumns() const {
    PcbColumns::Choice choice;
    QStringList widths;
    const std::vector<PcbColumns::Kind>& columns = model_->Columns();
    for (size_t c = 0; c < columns.size(); ++c) {
        if (TAB_pcbs.isColumnHidden(static_cast<int>(c)))
            continue;
        if (PcbColumns::IsOptional(columns[c]))
            choice.shown.push_back(columns[c]);
        // A list never shown keeps the shares it opened with.
        widths << QString::number(fitted_ ? TAB_pcbs.horizontalHeader()->sectionSize(static_cast<int>(c))
                                          : weights_[c]);
    }
    choice.widths = widths.join(QLatin1Char(' '));
    PcbColumns::Write(IniPath(), choice);
}

void PcbsDlg::BoardChanged(int64_t id) {
    search->Pause();
    const int board = rows.Reload(session_, id);
    if (board >= 0)
        search->Changed(board);
    search->Resume();
    search->Finish();
}

void PcbsDlg::NewPcb() {
    const int64_t id = PcbDlg::RunNew(session_);
    if (id == 0)
        return;
    BoardChanged(id);
    LoadPcbList(ascending);
    SetCurrentBoard(id);
}

bool PcbsDlg::EditBoard(int64_t id) {
    return PcbDlg::RunExisting(session_, id);
}

void PcbsDlg::EditPcb(int64_t id) {
    if (id == 0) {
        id = CurrentBoard();
        if (id == 0)
            return;
    }
    const bool stored = EditBoard(id);
    // The log may have changed through the editor's tree even when the editor was cancelled.
    BoardChanged(id);
    if (!stored)
        return;
    // Back in the order the list was in, on the board just edited, in view.
    LoadPcbList(ascending);
    SetCurrentBoard(id);
}

void PcbsDlg::RemovePcb() {
    const int row = CurrentRow();
    if (row < 0)
        return;
    const int64_t id = model_->IdAt(row);
    if (!kit::PromptYesNoSafe(tr("Delete PCB ?")))
        return;
    session_.ClearError();
    const int board = model_->BoardAt(row);
    const QString what = QStringLiteral("%1 %2").arg(rows.GameCell(board).text, rows.At(board).tag).trimmed();
    int64_t removal = 0;
    const kit::WriteOutcome outcome = BoardRemoval::Remove(session_, id, &removal);
    if (outcome != kit::WriteOutcome::Done) {
        kit::PromptWrite([outcome] { return outcome; }, {},
                         [this] { kit::PromptFailure(tr("The board could not be deleted."), session_); });
        // The board is shown as the file has it now: gone when another program removed it.
        BoardChanged(id);
        if (rows.IndexOf(id) < 0) {
            model_->RemoveRow(row);
            SetCurrentRow(std::min(row, model_->rowCount() - 1));
        } else {
            model_->BoardChanged(row);
        }
        ShowCount();
        return;
    }
    search->Pause();
    rows.Remove(rows.IndexOf(id));
    search->Resume();
    model_->RemoveRow(row);
    // The next board takes the removed one's place (the last one, when it was the last).
    SetCurrentRow(std::min(row, model_->rowCount() - 1));
    ShowCount();
    if (removal != 0) {
        lastRemoval = removal;
        undoAction_->setText(tr("Undo removal of %1").arg(what));
        UpdateActions();
    }
}
