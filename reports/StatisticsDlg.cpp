#include "reports/StatisticsDlg.h"

#include "kit/sql/Session.h"
#include "kit/ui/Colors.h"
#include "kit/ui/Prompts.h"
#include "kit/ui/WindowPlace.h"
#include "reports/CollectionStatistics.h"
#include "reports/SaveChoice.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QResizeEvent>
#include <QSaveFile>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

namespace {

const char* const Titles[StatisticsDlg::ChartCount] = {"Boards per state", "Boards per fault",
                                                       "Repairs per month", "Untested the longest"};
// Below this width a chart has its own row.
constexpr int ChartMinWidth = 380;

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
    std::vector<CollectionStatistics::MonthCount> months;
    CollectionStatistics::UntestedBoards untested;
};

namespace {

StatisticsDlg::Read ReadFigure(int figure, kit::Session* session, const QDate& today) {
    StatisticsDlg::Read r;
    kit::Session& db = session ? *session : kit::Session::Current();
    switch (figure) {
    case StatisticsDlg::States:
        r.states = CollectionStatistics::BoardsPerState(db, &r.failed);
        break;
    case StatisticsDlg::Faults:
        r.faults = CollectionStatistics::BoardsPerFault(db, &r.failed);
        break;
    case StatisticsDlg::Months:
        r.months = CollectionStatistics::EntriesPerMonth(db, today, &r.failed);
        break;
    default:
        r.untested = CollectionStatistics::LongestUntested(db, today, 10, &r.failed);
        break;
    }
    if (r.failed)
        r.error = db.GetLastError();
    return r;
}

} // namespace

StatisticsDlg::StatisticsDlg(const QDate& today) : today_(today) {
    CtrlLayout();
    OpeningSize();
    StartReading();
}

StatisticsDlg::~StatisticsDlg() {
    StopReading();
}

void StatisticsDlg::CtrlLayout() {
    InitLayout();
    Rejector(BTN_Close);
    auto* outer = new QVBoxLayout(&W_Charts);
    outer->setContentsMargins(0, 0, 0, 0);
    scroll_ = new QScrollArea(&W_Charts);
    scroll_->setObjectName(QStringLiteral("SA_Charts"));
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setFocusPolicy(Qt::NoFocus);
    outer->addWidget(scroll_);
    sheet_ = new QWidget;
    grid_ = new QGridLayout(sheet_);
    grid_->setContentsMargins(0, 0, 0, 0);
    for (int c = 0; c < ChartCount; ++c) {
        auto* chart = new Chart(sheet_);
        chart->setObjectName(QStringLiteral("chart%1").arg(c));
        chart->SetTitle(QString::fromLatin1(Titles[c]));
        chart->WhenMenu = [this, c](const QPoint& at, bool keyboard) {
            kit::ExecuteContextMenu([this, c](kit::Bar& bar) { ChartMenu(bar, static_cast<Figure>(c)); }, at,
                                    keyboard);
        };
        charts_[c] = chart;
    }
    charts_[States]->WhenBar = [this](int bar) {
        if (bar >= 0 && bar < static_cast<int>(stateIds_.size()) && stateIds_[bar] != 0 && WhenState)
            WhenState(stateIds_[bar]);
    };
    scroll_->setWidget(sheet_);
    new ResizeWatch(*scroll_->viewport(), [this] { Arrange(); });
    SetInitialFocus(BTN_Close);
    Arrange();
}

void StatisticsDlg::OpeningSize() {
    // The charts are worth the room: most of the screen, as much as the design at the least.
    resize(size().expandedTo(kit::ScreenShare(*this, 0.8)));
}

void StatisticsDlg::resizeEvent(QResizeEvent* event) {
    WithStatisticsLayout<kit::TopWindow>::resizeEvent(event);
    Arrange();
}

void StatisticsDlg::Arrange() {
    if (!grid_)
        return;
    const int room = scroll_->viewport()->width();
    const int spacing = grid_->horizontalSpacing() >= 0 ? grid_->horizontalSpacing() : 6;
    const int columns = room >= 2 * ChartMinWidth + spacing ? 2 : 1;
    if (columns != columns_) {
        columns_ = columns;
        for (Chart* c : charts_)
            grid_->removeWidget(c);
        for (int c = 0; c < ChartCount; ++c)
            grid_->addWidget(charts_[c], c / columns, c % columns);
        for (int r = 0; r < 4; ++r)
            grid_->setRowStretch(r, r < (ChartCount + columns - 1) / columns ? 1 : 0);
    }
    const int width = std::max(1, (room - (columns - 1) * spacing) / columns);
    for (Chart* c : charts_)
        c->setMinimumHeight(c->HeightFor(width));
}

QString StatisticsDlg::Title(Figure figure, bool failed) const {
    return QString::fromLatin1(Titles[figure]) + (failed ? QStringLiteral(" (could not be read)") : QString());
}

void StatisticsDlg::Reload() {
    StopReading();
    StartReading();
}

void StatisticsDlg::StartReading() {
    ++serial_;
    arrived_ = 0;
    boards_ = -1;
    readError_.clear();
    for (int c = 0; c < ChartCount; ++c) {
        charts_[c]->SetTitle(Title(static_cast<Figure>(c), false));
        charts_[c]->SetMessage(QStringLiteral("Reading…"));
    }
    const kit::Session* own = kit::Session::Default();
    const QString path = own ? own->FileName() : QString();
    const int serial = serial_;
    if (path.isEmpty() || path == QLatin1String(":memory:")) {
        // A collection without a file can only be read through its own connection, here.
        for (int c = 0; c < ChartCount; ++c)
            Arrived(serial, static_cast<Figure>(c), ReadFigure(c, nullptr, today_));
        return;
    }
    stop_ = false;
    worker_ = std::thread([this, path, serial, today = today_] {
        kit::Session session;
        const bool open = session.OpenReadOnly(path);
        session.SetBusyTimeout(10000); // a save on the program's own connection is waited for
        for (int c = 0; c < ChartCount && !stop_; ++c) {
            auto read = std::make_shared<Read>();
            if (open) {
                *read = ReadFigure(c, &session, today);
            } else {
                read->failed = true;
                read->error = session.GetLastError();
            }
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
        readError_ = read.error.isEmpty() ? QStringLiteral("unknown error") : read.error;
    charts_[figure]->SetTitle(Title(figure, read.failed));
    if (read.failed)
        charts_[figure]->SetMessage(QStringLiteral("The figures could not be read."));
    else if (figure == States)
        ShowStates(read);
    else if (figure == Faults)
        ShowFaults(read);
    else if (figure == Months)
        ShowMonths(read);
    else
        ShowUntested(read);
    Arrange();
    // One box for the window, however many of its charts could not be read.
    if (arrived_ == ChartCount && !readError_.isEmpty())
        kit::PromptOK(QStringLiteral("The list could not be read: ") + readError_);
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
    if (boards_ == 0) {
        stateIds_.clear();
        charts_[States]->SetMessage(QStringLiteral("No boards yet"));
        return;
    }
    charts_[States]->SetBars(std::move(bars), QStringLiteral("Boards"));
}

void StatisticsDlg::ShowFaults(const Read& read) {
    if (boards_ == 0) {
        charts_[Faults]->SetMessage(QStringLiteral("No boards yet"));
        return;
    }
    if (read.faults.empty()) {
        charts_[Faults]->SetMessage(QStringLiteral("No faults are defined (Options, Default values)."));
        return;
    }
    std::vector<Chart::Bar> bars;
    for (const auto& f : read.faults)
        bars.push_back({f.label, f.boards, QColor(0x4a, 0x7a, 0xb5)});
    charts_[Faults]->SetBars(std::move(bars), QStringLiteral("Boards"));
}

void StatisticsDlg::ShowMonths(const Read& read) {
    if (boards_ == 0) {
        charts_[Months]->SetMessage(QStringLiteral("No boards yet"));
        return;
    }
    std::vector<Chart::Month> months;
    int total = 0;
    for (const auto& m : read.months) {
        months.push_back({m.month, m.entries});
        total += m.entries;
    }
    if (total == 0) {
        charts_[Months]->SetMessage(QStringLiteral("No repair-log entries in these two years"));
        return;
    }
    charts_[Months]->SetMonths(std::move(months), QStringLiteral("Log entries"));
}

void StatisticsDlg::ShowUntested(const Read& read) {
    const auto& untested = read.untested;
    QString title = Title(Untested, false);
    if (untested.neverTested > 0)
        title += untested.neverTested == 1
                     ? QStringLiteral(" (1 board never tested)")
                     : QStringLiteral(" (%1 boards never tested)").arg(untested.neverTested);
    charts_[Untested]->SetTitle(title);
    if (boards_ == 0) {
        charts_[Untested]->SetMessage(QStringLiteral("No boards yet"));
        return;
    }
    if (untested.boards.empty()) {
        charts_[Untested]->SetMessage(QStringLiteral("No board has a test date"));
        return;
    }
    std::vector<Chart::Bar> bars;
    for (const auto& b : untested.boards) {
        QString name = b.game.isEmpty() ? QStringLiteral("(no game)") : b.game;
        if (!b.tag.isEmpty())
            name += QStringLiteral(" (") + b.tag + QLatin1Char(')');
        bars.push_back({name, b.days, QColor(0x8e, 0x5b, 0xa8)});
    }
    charts_[Untested]->SetBars(std::move(bars), QStringLiteral("Days since the last test"));
}

void StatisticsDlg::ChartMenu(kit::Bar& bar, Figure figure) {
    bar.Add(QStringLiteral("Export as PNG…"), [this, figure] { ExportPng(figure); });
    bar.Add(QStringLiteral("Export as PDF…"), [this, figure] { ExportPdf(figure); });
}

QSize StatisticsDlg::ExportSize(Figure figure) const {
    const Chart& chart = *charts_[figure];
    const int width = std::max(800, chart.width());
    return QSize(width, std::max({width * 5 / 8, chart.HeightFor(width), chart.height()}));
}

QImage StatisticsDlg::ExportImage(Figure figure) const {
    return charts_[figure]->Render(ExportSize(figure), 2);
}

void StatisticsDlg::ExportPng(Figure figure) {
    const QString path =
        ChooseSavePath(QStringLiteral("Export as PNG"), QStringLiteral("PNG images (*.png)"),
                       QString::fromLatin1(Titles[figure]) + QStringLiteral(".png"), QStringLiteral("png"));
    if (path.isEmpty())
        return;
    if (!ExportImage(figure).save(path, "PNG"))
        kit::PromptOK(QStringLiteral("The picture could not be written to ") + path + QLatin1Char('.'));
}

void StatisticsDlg::ExportPdf(Figure figure) {
    const QString path =
        ChooseSavePath(QStringLiteral("Export as PDF"), QStringLiteral("PDF files (*.pdf)"),
                       QString::fromLatin1(Titles[figure]) + QStringLiteral(".pdf"), QStringLiteral("pdf"));
    if (path.isEmpty())
        return;
    const QSize size = ExportSize(figure);
    QSaveFile file(path);
    bool written = file.open(QIODevice::WriteOnly);
    if (written) {
        {
        // A page the chart's size, one pixel a 96th of an inch, as on screen.
        QPdfWriter pdf(&file);
        pdf.setResolution(96);
        pdf.setPageSize(QPageSize(QSizeF(size.width() * 0.75, size.height() * 0.75), QPageSize::Point,
                                  QString(), QPageSize::ExactMatch));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        pdf.setCreator(QStringLiteral("DUVO"));
        QPainter p(&pdf);
        charts_[figure]->Paint(p, size);
        }
        written = file.commit();
    }
    if (!written)
        kit::PromptOK(QStringLiteral("The file could not be written to %1.\n\n%2").arg(path, file.errorString()));
}
