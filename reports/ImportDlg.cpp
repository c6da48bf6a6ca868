/*
 * Shows how the rows of a CSV file would be imported as boards and stores them on request.
 * ImportBoards asks for the file, reads it and turns away what can't be used before it opens the
 * dialog. The choices made there go into plan, and Refresh then resolves the plan again and
 * redraws the grids and the summary from it. Import hands plan.Store a callback that handles
 * window events, so other methods can run in the middle of it; the flags importing and ended carry
 * the state between them.
 */
#include "reports/ImportDlg.h"

#include "forms/FormSetup.h"
#include "kit/sql/Dates.h"
#include "kit/sql/Session.h"
#include "kit/ui/Colors.h"
#include "kit/ui/Prompts.h"
#include "kit/ui/Seam.h"
#include "kit/ui/TextKeys.h"
#include "reports/SaveChoice.h"
#include "ui_ImportLayout.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QHeaderView>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStandardItemModel>
#include <QTableView>
#include <algorithm>

namespace {

constexpr int PreviewRows = 20;
// A spreadsheet of boards is a few megabytes at most; a larger file is not one.
constexpr qint64 LargestFile = 64 * 1024 * 1024;

QString Count(int n) {
    return QLocale(QLocale::English).toString(n);
}

// A "sep=" line can name any character; one without a name here is shown itself, in quotes.
QString SeparatorName(QChar c) {
    return c == QLatin1Char(';')    ? ImportDlg::tr("semicolons")
           : c == QLatin1Char('\t') ? ImportDlg::tr("tabs")
           : c == QLatin1Char(',')  ? ImportDlg::tr("commas")
                                    : QStringLiteral("\"%1\"").arg(c);
}

// A grid's rows fixed in height: nothing is measured per row.
void SetUpGrid(QTableView& grid, QStandardItemModel& model) {
    grid.setModel(&model);
    grid.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid.verticalHeader()->setDefaultSectionSize(grid.fontMetrics().height() + 8);
    grid.horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

// The item belongs to the caller until appendRow gives it to a model, which then deletes it with
// its row.
QStandardItem* Cell(const QString& text) {
    auto* item = new QStandardItem(text);
    item->setEditable(false);
    return item;
}

} // namespace

ImportDlg::ImportDlg(kit::Session& session, const QString& fileName, CsvTable table, QWidget* parent)
    : QDialog(parent), form_(SetUpForm<Ui::ImportLayout>(this)), L_File(*form_->L_File),
      O_Header(*form_->O_Header), L_Columns(*form_->L_Columns),
      L_Field{form_->L_Field0, form_->L_Field1, form_->L_Field2, form_->L_Field3, form_->L_Field4,
              form_->L_Field5, form_->L_Field6, form_->L_Field7, form_->L_Field8},
      DL_Column{form_->DL_Column0, form_->DL_Column1, form_->DL_Column2, form_->DL_Column3, form_->DL_Column4,
                form_->DL_Column5, form_->DL_Column6, form_->DL_Column7, form_->DL_Column8},
      L_DateOrder(*form_->L_DateOrder), DL_DateOrder(*form_->DL_DateOrder), L_Preview(*form_->L_Preview),
      TAB_preview(*form_->TAB_preview), L_Problems(*form_->L_Problems), TAB_problems(*form_->TAB_problems),
      L_Summary(*form_->L_Summary), PB_Progress(*form_->PB_Progress), ok(*form_->ok), cancel(*form_->cancel),
      session_(session), plan(table) {
    CtrlLayout(fileName, table);
    // The grids' models must exist before the header box is set below, because its handler runs
    // Refresh, which fills them.
    SetupGrids();
    plan.GuessColumns();
    // toggled is emitted only when the box really changes. The two calls below do the same work
    // for the case where it already stood right.
    O_Header.setChecked(plan.HasHeader());
    FillColumnChoices();
    Refresh();
}

// Defined here, where ui_ImportLayout.h is included: the header only declares Ui::ImportLayout,
// and unique_ptr needs the whole type to delete it.
ImportDlg::~ImportDlg() = default;

void ImportDlg::CtrlLayout(const QString& fileName, const CsvTable& table) {
    fileName_ = QFileInfo(fileName).fileName();
    separator_ = SeparatorName(table.separator);
    // The progress shows only while the rows go in; its place stays, so the buttons stay put.
    QSizePolicy keep = PB_Progress.sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    PB_Progress.setSizePolicy(keep);
    PB_Progress.hide();
    connect(&ok, &QPushButton::clicked, this, &ImportDlg::Import);
    connect(&cancel, &QPushButton::clicked, this, &QDialog::reject);
    kit::KeepDialogKeys(*this);
    connect(&O_Header, &QCheckBox::toggled, this, [this](bool on) {
        plan.SetHeader(on);
        // The lists take their titles from the plan, so they are filled again once it knows
        // whether there is a header.
        FillColumnChoices();
        Refresh();
    });
    // activated is emitted for a choice by the user, not when code sets the index, so
    // FillColumnChoices can refill the lists without coming back here. An entry's data is its
    // column's index, or -1 for "(none)".
    for (int i = 0; i < BoardImport::FieldCount; ++i)
        connect(DL_Column[i], &QComboBox::activated, this, [this, i] {
            plan.SetColumn(static_cast<BoardImport::Field>(i), DL_Column[i]->currentData().toInt());
            Refresh();
        });
    DL_DateOrder.addItem(tr("Day first"), 0);
    DL_DateOrder.addItem(tr("Month first"), 1);
    connect(&DL_DateOrder, &QComboBox::activated, this, [this] {
        plan.SetMonthFirst(DL_DateOrder.currentData().toInt() == 1);
        Refresh();
    });
    ok.setFocus();
}

void ImportDlg::SetupGrids() {
    preview_ = new QStandardItemModel(this);
    // The same order as the cells ShowPreview appends; a column added or moved here must be
    // changed there too.
    preview_->setHorizontalHeaderLabels({tr("Row"), tr("Game"), tr("Type"), tr("State"), tr("Tag"), tr("Location"),
                                         tr("Origin"), tr("Tested last"), tr("First analysis")});
    SetUpGrid(TAB_preview, *preview_);
    problems_ = new QStandardItemModel(this);
    problems_->setHorizontalHeaderLabels({tr("Row"), tr("Why")});
    SetUpGrid(TAB_problems, *problems_);
}

void ImportDlg::ShowFile() {
    const int rows = plan.DataRowCount();
    L_File.setText(tr("%1: %2, separated by %3")
                       .arg(fileName_, rows == 1 ? tr("1 row") : tr("%1 rows").arg(Count(rows)), separator_));
}

void ImportDlg::FillColumnChoices() {
    for (int i = 0; i < BoardImport::FieldCount; ++i) {
        QComboBox& list = *DL_Column[i];
        list.clear();
        list.addItem(tr("(none)"), -1);
        for (int c = 0; c < plan.ColumnCount(); ++c)
            list.addItem(plan.ColumnTitle(c), c);
        // "(none)" stands first, so column 2 is entry 3. When no entry holds the column, findData
        // gives -1 and max turns that into "(none)".
        list.setCurrentIndex(std::max(0, list.findData(plan.ColumnOf(static_cast<BoardImport::Field>(i)))));
        WidenPopup(list);
    }
}

void ImportDlg::WidenPopup(QComboBox& list) {
    // The open list is as wide as its longest entry, however narrow the closed one.
    list.view()->setMinimumWidth(list.view()->sizeHintForColumn(0) + 2 * list.view()->frameWidth() + 8);
}

void ImportDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // The room inside L_Columns may have changed, and the number of choices on a line depends on
    // it.
    ArrangeColumns();
}

// Gives the width the grid needs with perLine label-and-list pairs side by side. The date order
// takes the slot after the fields. Slots that are perLine apart stand under each other, so each
// pair of columns is as wide as its widest label plus its widest list: at four a line, slots 1, 5
// and 9 share one pair.
int ImportDlg::ColumnsWidth(int perLine) const {
    const int slotCount = BoardImport::FieldCount + 1;
    const auto label = [this](int slot) -> const QLabel& {
        return slot < BoardImport::FieldCount ? *L_Field[slot] : L_DateOrder;
    };
    const auto list = [this](int slot) -> const QComboBox& {
        return slot < BoardImport::FieldCount ? *DL_Column[slot] : DL_DateOrder;
    };
    const QGridLayout& grid = *form_->columns;
    const QMargins margins = grid.contentsMargins();
    // Pairs make 2 * perLine columns and one gap fewer, 7 gaps at four a line. horizontalSpacing
    // can be -1 when the layout has no single value, which must not shrink the sum.
    int width = margins.left() + margins.right() + (2 * perLine - 1) * std::max(0, grid.horizontalSpacing());
    for (int k = 0; k < perLine; ++k) {
        int captions = 0, lists = 0;
        for (int slot = k; slot < slotCount; slot += perLine) {
            const QComboBox& l = list(slot);
            // The style is asked for the size of the current text alone, so a long title that is
            // in the list but not chosen doesn't force two a line.
            QStyleOptionComboBox option;
            option.initFrom(&l);
            const QSize text(l.fontMetrics().horizontalAdvance(l.currentText()), l.fontMetrics().height());
            captions = std::max(captions, label(slot).sizeHint().width());
            lists = std::max(lists, l.style()->sizeFromContents(QStyle::CT_ComboBox, &option, text, &l).width());
        }
        width += captions + lists;
    }
    return width;
}

void ImportDlg::ArrangeColumns() {
    const int perLine = ColumnsWidth(4) <= L_Columns.contentsRect().width() ? 4 : 2;
    // perLine_ starts at 4, so the form's own placement stays until two a line are needed. Later
    // calls end here too unless the number changes, which makes it cheap to call at each resize.
    if (perLine == perLine_)
        return;
    perLine_ = perLine;
    QGridLayout& grid = *form_->columns;
    for (int slot = 0; slot <= BoardImport::FieldCount; ++slot) {
        QWidget* label = slot < BoardImport::FieldCount ? L_Field[slot] : &L_DateOrder;
        QWidget* list = slot < BoardImport::FieldCount ? DL_Column[slot] : &DL_DateOrder;
        // A widget has to leave the grid before it gets a new place; removeWidget doesn't delete
        // it. Going from four to two a line, slot 6 moves from row 1, columns 4 and 5, to row 3,
        // columns 0 and 1.
        grid.removeWidget(label);
        grid.removeWidget(list);
        grid.addWidget(label, slot / perLine, 2 * (slot % perLine));
        grid.addWidget(list, slot / perLine, 2 * (slot % perLine) + 1);
    }
    // Goes through all eight columns of the wider arrangement, so that at two a line columns 5 and
    // 7 lose their stretch; empty, they would still take room. Labels don't stretch, lists do.
    for (int c = 0; c < 8; ++c)
        grid.setColumnStretch(c, c % 2 == 1 && c < 2 * perLine ? 1 : 0);
}

void ImportDlg::Refresh() {
    // Without the lists, no row can be told apart from a new name: nothing is offered to store.
    if (!plan.Resolve(session_) && !readFailureTold) {
        readFailureTold = true;
        kit::PromptReadFailure(session_, kit::Unread::Lists);
    }
    ShowFile();
    // An entry's index equals its data, 0 or 1. Setting it emits no activated, so Refresh isn't
    // called again from here.
    DL_DateOrder.setCurrentIndex(plan.MonthFirst() ? 1 : 0);
    ShowPreview();
    ShowProblems();
    const int boards = static_cast<int>(plan.Boards().size());
    const int refused = plan.RefusedCount();
    // Problems holds the refused rows along with those that lost cells: 5 problems with 2 refused
    // leave 3 that are still imported.
    const int emptied = static_cast<int>(plan.Problems().size()) - refused;
    QString summary = boards == 1 ? tr("1 board to import") : tr("%1 boards to import").arg(Count(boards));
    if (emptied > 0)
        summary += emptied == 1 ? tr(", 1 with cells left empty") : tr(", %1 with cells left empty").arg(Count(emptied));
    if (refused > 0)
        summary += refused == 1 ? tr("; 1 row cannot be read") : tr("; %1 rows cannot be read").arg(Count(refused));
    if (plan.MonthFirst())
        summary += tr("; dates read month first (MM/DD/YYYY)");
    L_Summary.setText(summary + QLatin1Char('.'));
    // Refresh can also run from an event handled while rows go in; the button must then stay off.
    ok.setEnabled(boards > 0 && !importing);
    ArrangeColumns(); // the titles chosen may need more room
}

void ImportDlg::ShowPreview() {
    // Removes the rows but keeps the header labels, which clear() would take away as well.
    preview_->setRowCount(0);
    const auto& boards = plan.Boards();
    for (size_t i = 0; i < boards.size() && i < PreviewRows; ++i) {
        const BoardImport::Board& b = boards[i];
        const QString game = b.game.isEmpty() ? QString() : b.maker + QStringLiteral(" - ") + b.game;
        QStandardItem* state = Cell(b.stateLabel);
        // The state in its own colours, as the PCB list shows it.
        if (kit::IsColor(b.ink))
            state->setForeground(kit::ToQColor(b.ink));
        // Ink and paper are tested apart, so a state with just one of them keeps the grid's own
        // colour for the other.
        if (kit::IsColor(b.paper))
            state->setBackground(kit::ToQColor(b.paper));
        preview_->appendRow({Cell(QString::number(b.row)), Cell(game), Cell(b.typeLabel), state, Cell(b.tag),
                             Cell(b.locationLabel), Cell(b.originLabel), Cell(kit::FormatDate(b.tested)),
                             Cell(b.analysis)});
    }
    // Each column as wide as what it shows, a long analysis counting as one of 30 characters;
    // the last one takes what room is left.
    const QFontMetrics metrics = TAB_preview.fontMetrics();
    const int widest = metrics.averageCharWidth() * 30;
    for (int c = 0; c < preview_->columnCount(); ++c) {
        // The title is not held to the limit, only the cells are. With an average character of 7
        // pixels the limit is 210, so a text of 400 pixels gives a section of 224.
        int wanted = metrics.horizontalAdvance(preview_->headerData(c, Qt::Horizontal).toString());
        for (int r = 0; r < preview_->rowCount(); ++r)
            wanted = std::max(wanted, std::min(widest, metrics.horizontalAdvance(preview_->item(r, c)->text())));
        TAB_preview.horizontalHeader()->resizeSection(c, wanted + 14);
    }
}

void ImportDlg::ShowProblems() {
    problems_->setRowCount(0);
    for (const BoardImport::Problem& p : plan.Problems())
        problems_->appendRow(
            {Cell(QString::number(p.row)), Cell(p.refused ? tr("not imported: %1").arg(p.why) : p.why)});
    const QFontMetrics metrics = TAB_problems.fontMetrics();
    // Room for five digits from the start, whatever rows are listed.
    TAB_problems.horizontalHeader()->resizeSection(
        0, std::max(metrics.horizontalAdvance(tr("Row")), metrics.horizontalAdvance(QStringLiteral("00000"))) + 14);
}

// accept and reject both come through here, and so does closing the window, so each of them stops
// an import under way. The dialog is only hidden; Import, still running further up the stack, goes
// on using its members.
void ImportDlg::done(int result) {
    ended = true;
    QDialog::done(result);
}

void ImportDlg::Import() {
    if (importing || plan.Boards().empty())
        return;
    // Asked before anything is stored; a "no" leaves the window open with its choices as they
    // were.
    const QString create = plan.ToCreate();
    if (!create.isEmpty() && !kit::PromptYesNo(tr("Create %1 that are not in DUVO yet ?").arg(create)))
        return;
    importing = true;
    ended = false;
    // Cancel stays enabled, as it is the way to stop the loop below.
    ok.setEnabled(false);
    PB_Progress.setRange(0, static_cast<int>(plan.Boards().size()));
    PB_Progress.setValue(0);
    PB_Progress.show();
    // The window keeps answering while the rows go in, so that Cancel can still stop it all.
    const bool stored = plan.Store(session_, [this](int done, int) {
        PB_Progress.setValue(done);
        QCoreApplication::processEvents();
        return !ended;
    });
    // Has to be off before the Refresh below, which otherwise would leave the button disabled
    // after a failure.
    importing = false;
    PB_Progress.hide();
    // Looked at before stored, so that a cancelled import doesn't bring up the failure message.
    if (ended)
        return; // cancelled: the transaction was rolled back
    if (!stored) {
        kit::PromptFailure(tr("The boards could not be imported; nothing was stored."), session_);
        Refresh();
        return;
    }
    const int n = static_cast<int>(plan.Boards().size());
    kit::PromptOK(n == 1 ? tr("1 board imported.") : tr("%1 boards imported.").arg(Count(n)));
    accept();
}

void ImportBoards(kit::Session& session) {
    const QString path =
        ChooseOpenPath(ImportDlg::tr("Import boards from CSV"), ImportDlg::tr("CSV files (*.csv *.txt);;All files (*)"));
    if (path.isEmpty())
        return;
    QFile file(path);
    // Tested before the file is read into memory whole. Exactly 64 MiB still passes.
    if (file.size() > LargestFile) {
        kit::PromptOK(ImportDlg::tr("This file is too large to be a list of boards."));
        return;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        kit::PromptOK(ImportDlg::tr("The file could not be read.\n\n%1").arg(file.errorString()));
        return;
    }
    // The bytes are a temporary that lives until the call returns; the reading thread, which uses
    // them by reference, is joined before that.
    CsvTable table = ReadCsvShowingProgress(file.readAll());
    // A stopped or refused table has no records either, so both are dealt with before the test for
    // an empty one. After a cancel no message is shown.
    if (table.stopped)
        return;
    if (!table.refused.isEmpty()) {
        kit::PromptOK(ImportDlg::tr("The file can't be imported: %1").arg(table.refused));
        return;
    }
    if (table.records.empty()) {
        kit::PromptOK(ImportDlg::tr("The file holds no rows."));
        return;
    }
    ImportDlg dlg(session, path, std::move(table));
    kit::Exec(dlg);
}
