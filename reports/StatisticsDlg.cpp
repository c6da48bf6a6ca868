/*
 * Shows the collection's figures as charts and exports each to PNG or PDF. StartReading has a
 * worker thread read the figures one by one over its own read-only connection, and each result is
 * queued back to Arrived in the dialog's thread, which alone touches the charts. Arrived hands it
 * to the matching Show method, then Arrange fits the grid. A serial number tells current results
 * from replaced ones, and the board total set by ShowStates decides whether the other charts say
 * there are no boards, so that figure has to arrive before them.
 */
#include "reports/StatisticsDlg.h"

#include "forms/FormSetup.h"
#include "kit/sql/Session.h"
#include "kit/ui/Colors.h"
#include "kit/ui/Prompts.h"
#include "kit/ui/TextKeys.h"
#include "kit/ui/WindowPlace.h"
#include "reports/CollectionStatistics.h"
#include "reports/SaveChoice.h"
#include "ui_StatisticsLayout.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QMenu>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QResizeEvent>
#include <QSaveFile>
#include <QPushButton>
#include <QScrollArea>
#include <algorithm>
#include <functional>

namespace {

// Indexed by figure number, so the order here must follow the figures'. The strings are only
// marked for translation; TitleOf translates them at each call.
const char* const Titles[StatisticsDlg::ChartCount] = {
    QT_TRANSLATE_NOOP("StatisticsDlg", "Boards per state"), QT_TRANSLATE_NOOP("StatisticsDlg", "Boards per fault"),
    QT_TRANSLATE_NOOP("StatisticsDlg", "Repairs per month"),
    QT_TRANSLATE_NOOP("StatisticsDlg", "Boards brought back to working"),
    QT_TRANSLATE_NOOP("StatisticsDlg", "Untested the longest")};

QString TitleOf(int figure) {
    return StatisticsDlg::tr(Titles[figure]);
}
// Below this width a chart has its own row.
constexpr int ChartMinWidth = 380;

// Calls a function whenever the watched widget is resized. It is the widget's child, so it is
// deleted with it, and it returns false so that the widget still handles the event itself.
class ResizeWatch : public QObject {
public:
    ResizeWatch(QWidget& watched, std::function<void()> then) : QObject(&watched), then_(std::move(then)) {
        watched.installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize)
            then_();
        return false;
    }

private:
    std::function<void()> then_;
};

} // namespace

// The figures of one chart as the reading thread hands them over.
struct StatisticsDlg::Read {
    bool failed = false;
    QString error;
    std::vector<CollectionStatistics::StateCount> states;
    std::vector<CollectionStatistics::FaultCount> faults;
    // Serves two figures, the log entries per month and the boards brought back per month; a Read
    // carries one figure, so they never meet.
    std::vector<CollectionStatistics::MonthCount> months;
    CollectionStatistics::UntestedBoards untested;
};

namespace {

// Runs on the worker or in the dialog's thread, so it uses nothing but its arguments. The error
// text is fetched before another query on the same session can replace it.
StatisticsDlg::Read ReadFigure(int figure, kit::Session& session, const QDate& today) {
    StatisticsDlg::Read r;
    switch (figure) {
    case StatisticsDlg::States:
        r.states = CollectionStatistics::BoardsPerState(session, &r.failed);
        break;
    case StatisticsDlg::Faults:
        r.faults = CollectionStatistics::BoardsPerFault(session, &r.failed);
        break;
    case StatisticsDlg::Months:
        r.months = CollectionStatistics::EntriesPerMonth(session, today, &r.failed);
        break;
    case StatisticsDlg::Untested:
        r.untested = CollectionStatistics::LongestUntested(session, today, 10, &r.failed);
        break;
    case StatisticsDlg::BroughtBack:
        r.months = CollectionStatistics::BroughtBackPerMonth(session, today, &r.failed);
        break;
    default:
        break;
    }
    if (r.failed)
        r.error = session.GetLastError();
    return r;
}

} // namespace

StatisticsDlg::StatisticsDlg(kit::Session& session, const QDate& today, QWidget* parent)
    : QDialog(parent), form_(SetUpForm<Ui::StatisticsLayout>(this)), SA_Charts(*form_->SA_Charts),
      W_Charts(*form_->W_Charts), BTN_Close(*form_->BTN_Close), session_(session), today_(today) {
    // The charts must exist before the reading starts: a collection without a file delivers its
    // figures before the constructor returns.
    CtrlLayout();
    OpeningSize();
    StartReading();
}

StatisticsDlg::~StatisticsDlg() {
    // The worker uses this dialog, and destroying a std::thread still joinable ends the program,
    // so it is joined first.
    StopReading();
}

void StatisticsDlg::CtrlLayout() {
    connect(&BTN_Close, &QPushButton::clicked, this, &QDialog::reject);
    kit::KeepDialogKeys(*this);
    grid_ = form_->GL_Charts;
    QWidget* previous = nullptr;
    for (int c = 0; c < ChartCount; ++c) {
        auto* chart = new Chart(&W_Charts);
        chart->setObjectName(QStringLiteral("chart%1").arg(c));
        chart->SetTitle(TitleOf(c));
        chart->setAccessibleName(TitleOf(c));
        const auto figure = static_cast<Figure>(c);
        auto* menu = new QMenu(this);
        menu->addAction(tr("Export as PNG…"), this, [this, figure] { ExportPng(figure); });
        menu->addAction(tr("Export as PDF…"), this, [this, figure] { ExportPdf(figure); });
        menus_[c] = menu;
        connect(chart, &Chart::menuRequested, this,
                [this, figure](const QPoint& at, bool fromKeyboard) { OpenMenu(figure, at, fromKeyboard); });
        charts_[c] = chart;
        // The charts in their order, then Close.
        if (previous)
            QWidget::setTabOrder(previous, chart);
        previous = chart;
    }
    QWidget::setTabOrder(previous, &BTN_Close);
    // Bars and stateIds_ share their positions. A bar whose state id is 0 has no state to open and
    // emits nothing.
    connect(charts_[States], &Chart::barChosen, this, [this](int bar) {
        if (bar >= 0 && bar < static_cast<int>(stateIds_.size()) && stateIds_[bar] != 0)
            emit stateChosen(stateIds_[bar]);
    });
    // The viewport can change width while the dialog keeps its size, as when a scroll bar appears,
    // and resizeEvent would miss that.
    new ResizeWatch(*SA_Charts.viewport(), [this] { Arrange(); });
    BTN_Close.setFocus();
    Arrange();
}

void StatisticsDlg::OpenMenu(Figure figure, const QPoint& at, bool fromKeyboard) {
    QMenu& menu = *menus_[figure];
    // Opened from the keyboard, the first item is highlighted, so that Enter runs it at once.
    QMetaObject::Connection first;
    if (fromKeyboard)
        first = connect(&menu, &QMenu::aboutToShow, &menu,
                        [&menu] { menu.setActiveAction(menu.actions().front()); });
    menu.exec(at);
    // The menu is kept for the next opening, so the connection goes, or a later opening by mouse
    // would highlight the first item too. Without a connection made, this does nothing.
    disconnect(first);
}

void StatisticsDlg::OpeningSize() {
    // The charts are worth the room: most of the screen, as much as the design at the least.
    resize(size().expandedTo(kit::ScreenShare(*this, 0.8)));
}

void StatisticsDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    Arrange();
}

void StatisticsDlg::Arrange() {
    if (!grid_)
        return;
    const int room = SA_Charts.viewport()->width();
    const int spacing = grid_->horizontalSpacing() >= 0 ? grid_->horizontalSpacing() : 6;
    // With a spacing of 6, two columns need 2 * 380 + 6 = 766 pixels; at 765 there is one.
    const int columns = room >= 2 * ChartMinWidth + spacing ? 2 : 1;
    // The grid is refilled only when the number of columns changes; the heights below follow every
    // change of width.
    if (columns != columns_) {
        columns_ = columns;
        for (Chart* c : charts_)
            grid_->removeWidget(c);
        for (int c = 0; c < ChartCount; ++c)
            grid_->addWidget(charts_[c], c / columns, c % columns);
        // Five charts in two columns fill (5 + 1) / 2 = 3 rows. Rows 3 and 4, left from a single
        // column, go back to 0 so that they take no height.
        for (int r = 0; r < ChartCount; ++r)
            grid_->setRowStretch(r, r < (ChartCount + columns - 1) / columns ? 1 : 0);
    }
    const int width = std::max(1, (room - (columns - 1) * spacing) / columns);
    for (Chart* c : charts_)
        c->setMinimumHeight(c->HeightFor(width));
}

QString StatisticsDlg::Title(Figure figure, bool failed) const {
    return failed ? tr("%1 (could not be read)").arg(TitleOf(figure)) : TitleOf(figure);
}

void StatisticsDlg::Reload() {
    // The old thread must be joined before worker_ is assigned again, since assigning over a
    // joinable std::thread ends the program. This waits for the figure being read to finish.
    StopReading();
    StartReading();
}

void StatisticsDlg::StartReading() {
    // Results of an earlier reading may still sit in the event queue after its thread has ended;
    // the new number makes Arrived drop them.
    ++serial_;
    arrived_ = 0;
    // -1 means not known, unlike 0 for a collection without boards. If the states cannot be read
    // it stays -1, and the other charts still show their figures.
    boards_ = -1;
    readError_.clear();
    for (int c = 0; c < ChartCount; ++c) {
        charts_[c]->SetTitle(Title(static_cast<Figure>(c), false));
        charts_[c]->SetMessage(tr("Reading…"));
    }
    const QString path = session_.FileName();
    const int serial = serial_;
    if (path.isEmpty() || path == QLatin1String(":memory:")) {
        // A collection without a file can only be read through its own connection, here.
        for (int c = 0; c < ChartCount; ++c)
            Arrived(serial, static_cast<Figure>(c), ReadFigure(c, session_, today_));
        return;
    }
    stop_ = false;
    // Path, serial and date are copied into the thread, so a later change of the members does not
    // reach a reading under way.
    worker_ = std::thread([this, path, serial, today = today_] {
        kit::Session session;
        const bool open = session.OpenReadOnly(path);
        session.SetBusyTimeout(10000); // a save on the program's own connection is waited for
        // The stop flag is looked at between figures; a query already running is not cut short.
        for (int c = 0; c < ChartCount && !stop_; ++c) {
            auto read = std::make_shared<Read>();
            if (open) {
                *read = ReadFigure(c, session, today);
            } else {
                // A failed opening is still reported once per figure, so that the count in Arrived
                // reaches its end and the message box appears.
                read->failed = true;
                read->error = session.GetLastError();
            }
            // Queued with the dialog as context: the call runs in the dialog's thread, in the
            // order posted, and Qt drops it if the dialog is gone. The shared pointer keeps the
            // figures alive until then.
            QMetaObject::invokeMethod(
                this, [this, serial, c, read] { Arrived(serial, static_cast<Figure>(c), *read); },
                Qt::QueuedConnection);
        }
    });
}

void StatisticsDlg::StopReading() {
    stop_ = true;
    if (worker_.joinable())
        worker_.join();
}

// Unlike StopReading, lets the worker read everything, then delivers the queued results at once
// without waiting for the event loop. To be called from the dialog's thread.
void StatisticsDlg::WaitForFigures() {
    if (worker_.joinable())
        worker_.join();
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

void StatisticsDlg::Arrived(int serial, Figure figure, const Read& read) {
    if (serial != serial_)
        return; // a read that was replaced
    ++arrived_;
    if (read.failed && readError_.isEmpty())
        readError_ = read.error.isEmpty() ? tr("unknown error") : read.error;
    charts_[figure]->SetTitle(Title(figure, read.failed));
    if (read.failed)
        charts_[figure]->SetMessage(tr("The figures could not be read."));
    else if (figure == States)
        ShowStates(read);
    else if (figure == Faults)
        ShowFaults(read);
    else if (figure == Months)
        ShowMonthly(Months, read, tr("No repair-log entries in these two years"), tr("Log entries"));
    else if (figure == BroughtBack)
        ShowMonthly(BroughtBack, read, tr("No board brought back to working in these two years"), tr("Boards"));
    else if (figure == Untested)
        ShowUntested(read);
    // The new content can change the height a chart asks for.
    Arrange();
    // One box for the window, however many of its charts could not be read.
    if (arrived_ == ChartCount && !readError_.isEmpty())
        kit::PromptOK(kit::ReadFailureText(kit::Unread::Figures, readError_));
}

void StatisticsDlg::ShowStates(const Read& read) {
    stateIds_.clear();
    std::vector<Chart::Bar> bars;
    boards_ = 0;
    for (const auto& s : read.states) {
        const QColor paper = kit::IsColor(s.paper) ? kit::ToQColor(s.paper) : QColor(Qt::lightGray);
        bars.push_back({s.label, s.boards, paper});
        stateIds_.push_back(s.id);
        boards_ += s.boards;
    }
    // Tests the sum, not the list, because states can be listed with no board in any of them. The
    // ids are cleared so that no bar number leads to a state.
    if (boards_ == 0) {
        stateIds_.clear();
        charts_[States]->SetMessage(tr("No boards yet"));
        return;
    }
    charts_[States]->SetBars(std::move(bars), tr("Boards"));
}

void StatisticsDlg::ShowFaults(const Read& read) {
    if (boards_ == 0) {
        charts_[Faults]->SetMessage(tr("No boards yet"));
        return;
    }
    if (read.faults.empty()) {
        charts_[Faults]->SetMessage(tr("No faults are defined (Options, Default values)."));
        return;
    }
    std::vector<Chart::Bar> bars;
    for (const auto& f : read.faults)
        bars.push_back({f.label, f.boards, QColor(0x4a, 0x7a, 0xb5)});
    charts_[Faults]->SetBars(std::move(bars), tr("Boards"));
}

// A month-by-month figure: `none` when nothing happened in the months read, else the months in
// `unit`.
void StatisticsDlg::ShowMonthly(Figure figure, const Read& read, const QString& none, const QString& unit) {
    if (boards_ == 0) {
        charts_[figure]->SetMessage(tr("No boards yet"));
        return;
    }
    std::vector<Chart::Month> months;
    int total = 0;
    for (const auto& m : read.months) {
        months.push_back({m.month, m.entries});
        total += m.entries;
    }
    // The months may all be present with a count of 0, so the total decides whether there is
    // anything to draw.
    if (total == 0) {
        charts_[figure]->SetMessage(none);
        return;
    }
    charts_[figure]->SetMonths(std::move(months), unit);
}

void StatisticsDlg::ShowUntested(const Read& read) {
    const auto& untested = read.untested;
    // The title is set before the checks below, so the number of never-tested boards shows even
    // when no bar can be drawn. Three of them give "Untested the longest (3 boards never tested)".
    QString title = Title(Untested, false);
    if (untested.neverTested > 0)
        title = untested.neverTested == 1 ? tr("%1 (1 board never tested)").arg(title)
                                          : tr("%1 (%2 boards never tested)").arg(title, QString::number(untested.neverTested));
    charts_[Untested]->SetTitle(title);
    if (boards_ == 0) {
        charts_[Untested]->SetMessage(tr("No boards yet"));
        return;
    }
    if (untested.boards.empty()) {
        charts_[Untested]->SetMessage(tr("No board has a test date"));
        return;
    }
    std::vector<Chart::Bar> bars;
    for (const auto& b : untested.boards) {
        QString name = b.game.isEmpty() ? tr("(no game)") : b.game;
        if (!b.tag.isEmpty())
            name += QStringLiteral(" (") + b.tag + QLatin1Char(')');
        bars.push_back({name, b.days, QColor(0x8e, 0x5b, 0xa8)});
    }
    charts_[Untested]->SetBars(std::move(bars), tr("Days since the last test"));
}

QSize StatisticsDlg::ExportSize(Figure figure) const {
    const Chart& chart = *charts_[figure];
    const int width = std::max(800, chart.width());
    // At least 800 wide and in the ratio 8 to 5, so 800 by 500, but taller when the chart needs
    // more at that width or is taller on screen.
    return QSize(width, std::max({width * 5 / 8, chart.HeightFor(width), chart.height()}));
}

QImage StatisticsDlg::ExportImage(Figure figure) const {
    return charts_[figure]->Render(ExportSize(figure), 2);
}

void StatisticsDlg::ExportPng(Figure figure) {
    const QString path =
        ChooseSavePath(tr("Export as PNG"), tr("PNG images (*.png)"), TitleOf(figure) + QStringLiteral(".png"),
                       QStringLiteral("png"));
    if (path.isEmpty())
        return;
    if (!ExportImage(figure).save(path, "PNG"))
        kit::PromptOK(tr("The picture could not be written to %1.").arg(path));
}

void StatisticsDlg::ExportPdf(Figure figure) {
    const QString path =
        ChooseSavePath(tr("Export as PDF"), tr("PDF files (*.pdf)"), TitleOf(figure) + QStringLiteral(".pdf"),
                       QStringLiteral("pdf"));
    if (path.isEmpty())
        return;
    const QSize size = ExportSize(figure);
    // QSaveFile writes to a temporary file and replaces the target at commit, so a failed export
    // leaves an existing file as it was.
    QSaveFile file(path);
    bool written = file.open(QIODevice::WriteOnly);
    if (written) {
        {
        // A page the chart's size, one pixel a 96th of an inch, as on screen.
        QPdfWriter pdf(&file);
        // At 96 units an inch and 0.75 point a pixel, 800 pixels make 600 points, or 800 units
        // again, so the chart is painted in its own pixel sizes.
        pdf.setResolution(96);
        pdf.setPageSize(QPageSize(QSizeF(size.width() * 0.75, size.height() * 0.75), QPageSize::Point,
                                  QString(), QPageSize::ExactMatch));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        pdf.setCreator(QStringLiteral("DUVO"));
        QPainter p(&pdf);
        charts_[figure]->Paint(p, size);
        }
        // Commits only after the block above has ended: destroying the painter and then the writer
        // puts the end of the PDF into the file.
        written = file.commit();
    }
    if (!written)
        kit::PromptOK(tr("The file could not be written to %1.\n\n%2").arg(path, file.errorString()));
}
