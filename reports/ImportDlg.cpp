#include "reports/ImportDlg.h"

#include "kit/sql/Dates.h"
#include "kit/sql/Session.h"
#include "kit/ui/Prompts.h"
#include "reports/SaveChoice.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLocale>
#include <algorithm>

namespace {

constexpr int PreviewRows = 20;
// A spreadsheet of boards is a few megabytes at most; a larger file is not one.
constexpr qint64 LargestFile = 64 * 1024 * 1024;

QString Count(int n) {
    return QLocale(QLocale::English).toString(n);
}

QString SeparatorName(QChar c) {
    return c == QLatin1Char(';')    ? QStringLiteral("semicolons")
           : c == QLatin1Char('\t') ? QStringLiteral("tabs")
           : c == QLatin1Char(',')  ? QStringLiteral("commas")
                                    : QStringLiteral("\"%1\"").arg(c);
}

} // namespace

ImportDlg::ImportDlg(const QString& fileName, CsvTable table) : plan(table) {
    CtrlLayout(fileName, table);
    SetupGrids();
    plan.GuessColumns();
    O_Header.setChecked(plan.HasHeader());
    FillColumnChoices();
    Refresh();
}

void ImportDlg::ShowFile() {
    const int rows = plan.DataRowCount();
    L_File.setText(QStringLiteral("%1: %2, separated by %3")
                       .arg(fileName_,
                            rows == 1 ? QStringLiteral("1 row") : Count(rows) + QStringLiteral(" rows"),
                            separator_));
}

ImportDlg::~ImportDlg() = default;

void ImportDlg::CtrlLayout(const QString& fileName, const CsvTable& table) {
    InitLayout();
    fileName_ = QFileInfo(fileName).fileName();
    separator_ = SeparatorName(table.separator);
    PB_Progress.hide();
    Rejector(cancel);
    SetDefaultButton(ok);
    connect(&ok, &QPushButton::clicked, this, [this] { Import(); });
    connect(&O_Header, &QCheckBox::toggled, this, [this](bool on) {
        plan.SetHeader(on);
        FillColumnChoices();
        Refresh();
    });
    for (int i = 0; i < BoardImport::FieldCount; ++i)
        DL_Column[i].WhenAction = [this, i] {
            plan.SetColumn(static_cast<BoardImport::Field>(i), DL_Column[i].GetData().ToInt(-1));
            Refresh();
        };
    DL_DateOrder.Add(0, QStringLiteral("Day first"));
    DL_DateOrder.Add(1, QStringLiteral("Month first"));
    DL_DateOrder.WhenAction = [this] {
        plan.SetMonthFirst(DL_DateOrder.GetData().ToInt() == 1);
        Refresh();
    };
    SetInitialFocus(ok);
}

void ImportDlg::SetupGrids() {
    for (const char* title :
         {"Row", "Game", "Type", "State", "Tag", "Location", "Origin", "Tested last", "First analysis"})
        TAB_preview.AddColumn(QString::fromLatin1(title));
    TAB_preview.ColumnWidths(QStringLiteral("28 170 64 110 64 80 110 70 140"));
    TAB_preview.SetRowName(QStringLiteral("board"));
    TAB_problems.AddColumn(QStringLiteral("Row"));
    TAB_problems.AddColumn(QStringLiteral("Why"));
    TAB_problems.ColumnWidths(QStringLiteral("30 560"));
    TAB_problems.SetRowName(QStringLiteral("row"));
}

void ImportDlg::FillColumnChoices() {
    for (int i = 0; i < BoardImport::FieldCount; ++i) {
        kit::DropList& list = DL_Column[i];
        list.ClearList();
        list.Add(-1, QStringLiteral("(none)"));
        for (int c = 0; c < plan.ColumnCount(); ++c)
            list.Add(c, plan.ColumnTitle(c));
        list.SetData(plan.ColumnOf(static_cast<BoardImport::Field>(i)));
        WidenPopup(list);
    }
}

void ImportDlg::WidenPopup(kit::DropList& list) {
    // The open list is as wide as its longest entry, however narrow the closed one.
    list.view()->setMinimumWidth(list.view()->sizeHintForColumn(0) + 2 * list.view()->frameWidth() + 8);
}

void ImportDlg::Refresh() {
    // Without the lists, no row can be told apart from a new name: nothing is offered to store.
    if (!plan.Resolve(kit::Session::Current()) && !readFailureTold) {
        readFailureTold = true;
        kit::PromptReadFailure(*kit::Session::Default());
    }
    ShowFile();
    DL_DateOrder.SetData(plan.MonthFirst() ? 1 : 0);
    ShowPreview();
    ShowProblems();
    const int boards = static_cast<int>(plan.Boards().size());
    const int refused = plan.RefusedCount();
    const int emptied = static_cast<int>(plan.Problems().size()) - refused;
    QString summary = boards == 1 ? QStringLiteral("1 board to import")
                                  : Count(boards) + QStringLiteral(" boards to import");
    if (emptied > 0)
        summary += emptied == 1 ? QStringLiteral(", 1 with cells left empty")
                                : QStringLiteral(", ") + Count(emptied) + QStringLiteral(" with cells left empty");
    if (refused > 0)
        summary += refused == 1
                       ? QStringLiteral("; 1 row cannot be read")
                       : QStringLiteral("; ") + Count(refused) + QStringLiteral(" rows cannot be read");
    if (plan.MonthFirst())
        summary += QStringLiteral("; dates read month first (MM/DD/YYYY)");
    L_Summary.setText(summary + QLatin1Char('.'));
    ok.setEnabled(boards > 0 && !importing);
}

void ImportDlg::ShowPreview() {
    TAB_preview.Clear();
    std::vector<std::vector<kit::Value>> rows;
    const auto& boards = plan.Boards();
    for (size_t i = 0; i < boards.size() && i < PreviewRows; ++i) {
        const BoardImport::Board& b = boards[i];
        const QString game = b.game.isEmpty() ? QString() : b.maker + QStringLiteral(" - ") + b.game;
        rows.push_back({b.row, game, b.typeLabel, kit::AttrText{b.stateLabel, b.ink, b.paper}, b.tag,
                        b.locationLabel, b.originLabel, kit::FormatDate(b.tested), b.analysis});
    }
    TAB_preview.AddRows(std::move(rows));
    // The columns share the grid's width in the proportion of what they show, so that the rows
    // shown fit whole where the window leaves room for them; a long analysis counts as one of 30
    // characters.
    const QFontMetrics metrics = TAB_preview.fontMetrics();
    const int widest = metrics.averageCharWidth() * 30;
    QStringList widths;
    for (int c = 0; c < TAB_preview.GetColumnCount(); ++c) {
        int wanted = metrics.horizontalAdvance(TAB_preview.ColumnAt(c).GetTitle());
        for (int r = 0; r < TAB_preview.GetCount(); ++r)
            wanted = std::max(wanted, std::min(widest, metrics.horizontalAdvance(TAB_preview.GetShownText(r, c))));
        widths << QString::number(wanted + 14);
    }
    TAB_preview.ColumnWidths(widths.join(QLatin1Char(' ')));
}

void ImportDlg::ShowProblems() {
    TAB_problems.Clear();
    std::vector<std::vector<kit::Value>> rows;
    rows.reserve(plan.Problems().size());
    for (const BoardImport::Problem& p : plan.Problems())
        rows.push_back({p.row, p.refused ? QStringLiteral("not imported: ") + p.why : p.why});
    TAB_problems.AddRows(std::move(rows));
}

void ImportDlg::Import() {
    if (importing || plan.Boards().empty())
        return;
    const QString create = plan.ToCreate();
    if (!create.isEmpty() &&
        !kit::PromptYesNo(QStringLiteral("Create ") + create + QStringLiteral(" that are not in DUVO yet ?")))
        return;
    importing = true;
    ok.setEnabled(false);
    PB_Progress.setRange(0, static_cast<int>(plan.Boards().size()));
    PB_Progress.setValue(0);
    PB_Progress.show();
    // The window keeps answering while the rows go in, so that Cancel can still stop it all.
    const bool stored = plan.Store(kit::Session::Current(), [this](int done, int) {
        PB_Progress.setValue(done);
        QCoreApplication::processEvents();
        return !IsBroken();
    });
    importing = false;
    PB_Progress.hide();
    if (IsBroken())
        return; // cancelled: the transaction was rolled back
    if (!stored) {
        kit::PromptFailure(QStringLiteral("The boards could not be imported; nothing was stored."),
                           *kit::Session::Default());
        Refresh();
        return;
    }
    const int n = static_cast<int>(plan.Boards().size());
    kit::PromptOK(n == 1 ? QStringLiteral("1 board imported.")
                         : Count(n) + QStringLiteral(" boards imported."));
    Break(kit::IDOK);
}

void ImportBoards() {
    const QString path = ChooseOpenPath(QStringLiteral("Import boards from CSV"),
                                        QStringLiteral("CSV files (*.csv *.txt);;All files (*)"));
    if (path.isEmpty())
        return;
    QFile file(path);
    if (file.size() > LargestFile) {
        kit::PromptOK(QStringLiteral("This file is too large to be a list of boards."));
        return;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        kit::PromptOK(QStringLiteral("The file could not be read.\n\n") + file.errorString());
        return;
    }
    CsvTable table = ReadCsvShowingProgress(file.readAll());
    if (table.stopped)
        return;
    if (!table.refused.isEmpty()) {
        kit::PromptOK(QStringLiteral("The file can't be imported: ") + table.refused);
        return;
    }
    if (table.records.empty()) {
        kit::PromptOK(QStringLiteral("The file holds no rows."));
        return;
    }
    ImportDlg dlg(path, std::move(table));
    dlg.Run();
}
