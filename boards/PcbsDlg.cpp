#include "boards/PcbsDlg.h"

#include "boards/FaultBoxes.h"
#include "boards/PcbDlg.h"
#include "boards/PcbListQuery.h"
#include "boards/StateList.h"
#include "db/FaultOptions.h"
#include "db/StateColors.h"
#include "db/Tables.h"
#include "kit/sql/Session.h"
#include "kit/sql/Sql.h"
#include "kit/sql/SqlBuild.h"
#include "kit/ui/Colors.h"
#include "kit/ui/Prompts.h"
#include "kit/ui/WindowPlace.h"

#include <QHeaderView>
#include <algorithm>

#include <QLocale>

namespace {

// "Maker - Game"; whatever is missing stays out.
QString GameText(const QString& maker, const QString& game) {
    if (maker.isEmpty() || game.isEmpty())
        return maker + game;
    return maker + QStringLiteral(" - ") + game;
}

// The Game cell: in the state's colours; a board without a game says so in grey instead of
// showing an empty coloured bar.
kit::AttrText GameCell(const QString& maker, const QString& game, int ink, int paper) {
    const QString text = GameText(maker, game);
    if (text.isEmpty())
        return {QStringLiteral("(no game)"), kit::FromQColor(QColor(Qt::gray)), -1};
    return {text, ink, paper};
}

} // namespace

PcbsDlg::PcbsDlg() {
    CtrlLayout();
    SetupGrid();
    SetupReports();
    LoadStateFilter();
    LoadFaultFilters();
    ascending = true;
    LoadPcbList(true);
    // From here on, each reload that fails says so: the user asked for it.
    opening = false;
}

PcbsDlg::~PcbsDlg() = default;

void PcbsDlg::CtrlLayout() {
    InitLayout();
    Title(QStringLiteral("Pcbs list"));
    Rejector(BTN_Close);
    SetInitialFocus(TAB_pcbs);
    faultOptions = new FaultBoxes(L_Faults);
}

void PcbsDlg::SetupGrid() {
    TAB_pcbs.AddKey();
    int column = 0;
    for (const char* title : {"Game", "Type", "Tag", "Location"}) {
        TAB_pcbs.AddColumn(QString::fromLatin1(title)).WhenHeaderClick = [this, column] {
            SortByColumn(column);
        };
        ++column;
    }
    TAB_pcbs.AddIndex(); // the state's label, which the colours show to the eye
    // Read as the eye sees it: the game, then the state its colours stand for.
    TAB_pcbs.ColumnAt(0).Spoken([this](int row) {
        const QString game = TAB_pcbs.GetShownText(row, 0);
        const QString state = TAB_pcbs.Get(row, STATE_LABEL).ToText();
        return state.isEmpty() ? game : game + QStringLiteral(", ") + state;
    });
    TAB_pcbs.ColumnWidths(QStringLiteral("346 82 81 82"));
    TAB_pcbs.SetRowName(QStringLiteral("PCB"));
    PcbListMenu();
}

void PcbsDlg::SetupReports() {
    const BoardReports& hooks = BoardReports::Hooks();
    BTN_Export.setVisible(bool(hooks.exportList));
    BTN_Print.setVisible(bool(hooks.printList));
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
    if (!AddStateEntries(DL_State))
        TellReadFailure();
    DL_State.WhenAction = [this] { ApplyFilters(); };
    DL_State.SetData(0);
}

void PcbsDlg::LoadFaultFilters() {
    if (!faultOptions->AddEveryFault())
        TellReadFailure();
    for (int i = 0; i < faultOptions->GetCount(); ++i)
        connect(&faultOptions->BoxAt(i), &QCheckBox::toggled, this, [this] { ApplyFilters(); });
    // Tall enough to show every fault filter, as far as the screen allows.
    resize(width(), height() + faultOptions->Shortfall());
    kit::FitOnScreen(*this, minimumSize());
}

void PcbsDlg::TellReadFailure() {
    // While the window opens, one box for all its reads.
    if (opening && readFailureTold)
        return;
    readFailureTold = true;
    kit::PromptReadFailure(kit::Session::Current());
}

void PcbsDlg::LoadPcbList(bool asc) {
    TAB_pcbs.Clear();
    std::vector<int64_t> ticked;
    for (int i = 0; i < faultOptions->GetCount(); ++i)
        if (faultOptions->BoxAt(i).isChecked())
            ticked.push_back(faultOptions->IdAt(i));
    kit::Session& db = kit::Session::Current();
    kit::Sql sql(db);
    if (!ticked.empty())
        FaultOptions::DefineTickedFunction(db);
    sql.Execute(PcbListStatement(stateFilter, ticked, asc));
    // The rows go to the grid in one step: no per-row work but reading the values.
    std::vector<std::vector<kit::Value>> rows;
    while (sql.Fetch()) {
        const kit::AttrText game =
            GameCell(sql[1].ToText(), sql[2].ToText(), StateColor(sql[3]), StateColor(sql[4]));
        rows.push_back({sql[0], game, sql[5], sql[6], sql[7], sql[8]});
    }
    // Some of the boards are not the collection: the list says so and shows none.
    if (sql.WasError())
        TellReadFailure();
    else
        TAB_pcbs.AddRows(std::move(rows));
    gridSorted = false;
    TAB_pcbs.SetSortMark(0, !asc);
}

void PcbsDlg::ApplyFilters() {
    stateFilter = DL_State.GetData().ToInt64();
    const kit::Value current = TAB_pcbs.IsCursor() ? TAB_pcbs.GetKey() : kit::Value();
    LoadPcbList(ascending);
    // The board the user was on stays current while the filters still list it.
    if (!current.IsNull())
        TAB_pcbs.FindSetCursor(current);
}

void PcbsDlg::SortByColumn(int column) {
    if (column == 0) {
        // The statement gives the maker/game order; sorting the rows first would only be undone.
        // A click reverses the game order on screen; from another column's order it starts
        // ascending.
        ascending = gridSorted ? true : !ascending;
        LoadPcbList(ascending);
        return;
    }
    if (gridSorted)
        TAB_pcbs.ToggleSort(column);
    else
        TAB_pcbs.Sort(column, false); // after a load the rows are not in this column's order yet
    gridSorted = true;
}

void PcbsDlg::PcbListMenu() {
    TAB_pcbs.AddAction(kit::RowAction::Add, QStringLiteral("Create"), [this] { NewPcb(); });
    TAB_pcbs.AddAction(kit::RowAction::Edit, QStringLiteral("Edit"), [this] { EditPcb(0); });
    TAB_pcbs.AddAction(kit::RowAction::Remove, QStringLiteral("Remove"), [this] { RemovePcb(); });
}

void PcbsDlg::NewPcb() {
    int64_t id = 0;
    {
        PcbDlg dlg;
        dlg.PrepareNew();
        // Stored before the editor closes: a failed insert keeps everything as typed.
        dlg.WhenAccept = [&dlg, &id] {
            id = dlg.StoreNew();
            return id != 0;
        };
        if (dlg.Run() != kit::IDOK)
            return;
        if (kit::PromptYesNo(QStringLiteral("Do you want to create an initial analysis ?"))) {
            dlg.AddAnalysis(id);
            EditBoard(id);
        }
    }
    LoadPcbList(ascending);
    TAB_pcbs.FindSetCursor(id);
}

bool PcbsDlg::EditBoard(int64_t id) {
    PcbDlg dlg;
    if (!dlg.PrepareExisting(id))
        return false;
    dlg.WhenAccept = [&dlg, id] { return dlg.StoreExisting(id); };
    return dlg.Run() == kit::IDOK;
}

void PcbsDlg::EditPcb(int64_t id) {
    if (id == 0) {
        if (!TAB_pcbs.IsCursor())
            return;
        id = TAB_pcbs.GetKey().ToInt64();
    }
    if (!EditBoard(id))
        return;
    // Back in the order the list was in, on the board just edited, in view.
    LoadPcbList(ascending);
    TAB_pcbs.FindSetCursor(id);
}

void PcbsDlg::RemovePcb() {
    if (!TAB_pcbs.IsCursor())
        return;
    const int64_t id = TAB_pcbs.GetKey().ToInt64();
    const int row = TAB_pcbs.GetCursor();
    if (!kit::PromptYesNoSafe(QStringLiteral("Delete PCB ?")))
        return;
    kit::Session& db = kit::Session::Current();
    db.ClearError();
    // The board and its whole repair log go together or not at all.
    kit::Transaction transaction(db);
    kit::Sql sql;
    kit::WriteOutcome outcome = kit::WriteOutcome::Failed;
    if (transaction.IsOpen() && sql.Execute(QStringLiteral("delete from PCB_ACTION where PCB_ID = ?"), {id}))
        outcome = kit::WriteOneRow(db, kit::DeleteWhere(PCB, ID, id), PCB, ID, id);
    if (outcome == kit::WriteOutcome::Done && !transaction.Commit())
        outcome = kit::WriteOutcome::Failed;
    if (outcome != kit::WriteOutcome::Done) {
        transaction.Rollback();
        kit::PromptWrite(
            [outcome] { return outcome; }, {},
            [&db] { kit::PromptFailure(QStringLiteral("The board could not be deleted."), db); });
    }
    LoadPcbList(ascending);
    // The next board takes the removed one's place (the last one, when it was the last).
    if (outcome == kit::WriteOutcome::Done || !TAB_pcbs.FindSetCursor(id))
        TAB_pcbs.SetCursor(std::min(row, TAB_pcbs.GetCount() - 1));
}
