// Every window at scale 1, 1.5 and 2 on screens of the size a user has: each fits on the screen
// and shows each of its controls whole. Each scale needs a process of its own (the scale is read
// when the application starts): the suite starts itself once per scale.
#include "app/DUVO.h"
#include "boards/ActionDlg.h"
#include "boards/PcbDlg.h"
#include "boards/PcbsDlg.h"
#include "kit/ui/ColorPusher.h"
#include "kit/ui/Seam.h"
#include "kit/ui/WindowPlace.h"
#include "lists/GameDlg.h"
#include "lists/LocationDlg.h"
#include "lists/LocationsDlg.h"
#include "lists/MakerDlg.h"
#include "lists/OriginDlg.h"
#include "lists/OriginsDlg.h"
#include "lists/PcbFaultDlg.h"
#include "lists/PcbStateDlg.h"
#include "lists/PcbTypeDlg.h"
#include "reports/CsvReader.h"
#include "reports/ImportDlg.h"
#include "reports/LabelPreviewDlg.h"
#include "reports/StatisticsDlg.h"
#include "tests/support/BoardsFixture.h"
#include "tests/support/ScriptedUi.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStyle>
#include <QTemporaryDir>
#include <functional>

namespace {

// Tells the two roles of this executable apart. The parent sets the variable for the process it
// starts, and each suite skips itself in the other's role.
bool InChild() {
    return qEnvironmentVariableIsSet("DUVO_LOOK_CHILD");
}

// ---- the child: open every window on this screen and look at it

bool InsideScrolledArea(const QWidget& w, const QWidget& window) {
    // Climbs from the parent towards the window and looks for a widget that is the viewport of a
    // scroll area. Scroll bars belong to the area but lie outside its viewport, so they do not
    // count as scrolled.
    for (const QWidget* p = w.parentWidget(); p && p != &window; p = p->parentWidget())
        if (auto* area = qobject_cast<const QAbstractScrollArea*>(p->parentWidget());
            area && area->viewport() == p)
            return true;
    return false;
}

// The room a control's own text needs.
int TextWidth(const QWidget& w) {
    // A widget of a kind not listed below keeps an empty text and gets 0, which any width
    // satisfies.
    QString text;
    int extra = 0;
    if (auto* label = qobject_cast<const QLabel*>(&w)) {
        text = label->text();
    } else if (auto* box = qobject_cast<const QCheckBox*>(&w)) {
        text = box->text();
        // The indicator and the gap after it share the box's width with the text: a 60 px text
        // with a 13 px indicator and a 6 px gap needs 79 px.
        extra = w.style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &w) +
                w.style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, &w);
    } else if (auto* button = qobject_cast<const QPushButton*>(&w)) {
        text = button->text();
        extra = 4;
    } else if (auto* group = qobject_cast<const QGroupBox*>(&w)) {
        text = group->title();
    }
    // The ampersand marks the shortcut key and is not drawn as such, so "&Yes" is measured as
    // "Yes".
    text.remove(QLatin1Char('&'));
    return text.isEmpty() ? 0 : w.fontMetrics().horizontalAdvance(text) + extra;
}

// The base classes take in whole families: QAbstractButton covers push buttons, check boxes and
// tool buttons, QAbstractScrollArea covers tables, lists and text editors.
bool IsControl(const QWidget& w) {
    return qobject_cast<const QAbstractButton*>(&w) || qobject_cast<const QComboBox*>(&w) ||
           qobject_cast<const QLineEdit*>(&w) || qobject_cast<const QAbstractScrollArea*>(&w) ||
           qobject_cast<const QLabel*>(&w) || qobject_cast<const QGroupBox*>(&w);
}

// Controls that take input: two of them never lie over each other.
bool TakesInput(const QWidget& w) {
    return IsControl(w) && !qobject_cast<const QLabel*>(&w) && !qobject_cast<const QGroupBox*>(&w);
}

// Shows the window, lets pending events settle its layout, then checks the frame against the
// screen, each control against the window, and the input controls against each other. The checks
// are EXPECTs, so one run reports all that is wrong with a window.
void Look(QWidget& window, const QString& name) {
    SCOPED_TRACE(name.toStdString());
    window.show();
    QApplication::processEvents();
    const QRect screen = window.screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(window.frameGeometry()))
        << "window " << window.frameGeometry().width() << "x" << window.frameGeometry().height() << "+"
        << window.frameGeometry().x() << "+" << window.frameGeometry().y() << " on " << screen.width() << "x"
        << screen.height();
    std::vector<std::pair<QWidget*, QRect>> inputs;
    // The search goes through all levels and also finds the contents of child windows, which the
    // comparison with window() drops. Hidden controls, such as those on a tab page that is not in
    // front, are passed over. Scrolled ones may rightly lie beyond the edge.
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&window) || !IsControl(*w) || InsideScrolledArea(*w, window) ||
            w->window() != &window)
            continue;
        const QString what =
            w->objectName().isEmpty() ? QString(w->metaObject()->className()) : w->objectName();
        // Controls sit in different parents, so their positions are brought into the window's
        // coordinates before they are compared.
        const QRect r(w->mapTo(&window, QPoint(0, 0)), w->size());
        EXPECT_TRUE(window.rect().contains(r)) << what.toStdString() << " runs off the window";
        // The smaller of the two heights is asked for: with a 16 px font and a minimum hint of 12
        // px, 12 px will do. A widget without a hint reports -1 and passes.
        EXPECT_GE(r.height(), std::min(w->fontMetrics().height(), w->minimumSizeHint().height()))
            << what.toStdString() << " is cut off: " << r.height() << " px high";
        EXPECT_GE(r.width(), TextWidth(*w)) << what.toStdString() << " cuts its text off";
        // A button placed directly in a scroll area, like the corner button of a table, is part of
        // that area and would otherwise count as lying over it.
        if (TakesInput(*w) && !qobject_cast<QAbstractScrollArea*>(w->parentWidget()))
            inputs.emplace_back(w, r);
    }
    // Starting j after i looks at each pair once and never compares a control with itself.
    for (size_t i = 0; i < inputs.size(); ++i)
        for (size_t j = i + 1; j < inputs.size(); ++j) {
            const auto& [a, ra] = inputs[i];
            const auto& [b, rb] = inputs[j];
            // A control inside another overlaps it by design, as the line edit of an editable
            // combo box does.
            if (a->isAncestorOf(b) || b->isAncestorOf(a))
                continue;
            EXPECT_FALSE(ra.intersects(rb))
                << a->objectName().toStdString() << " lies over " << b->objectName().toStdString();
        }
    // Optional pictures: when the variable names a folder, each window is saved there under its
    // name. Setting it for the parent is enough, since the child inherits the environment.
    const QString shots = qEnvironmentVariable("DUVO_LOOK_SHOTS");
    if (!shots.isEmpty())
        window.grab().save(QDir(shots).filePath(name + ".png"));
}

class LookChild : public BoardsFixture {
protected:
    void SetUp() override {
        // Skipping here returns before the database is built, and GoogleTest then leaves out the
        // test body as well.
        if (!InChild())
            GTEST_SKIP() << "run by LookTest in a process of its own";
        BoardsFixture::SetUp();
        // Thirteen faults, a board with all of them ticked and a log.
        for (const char* label :
             {"Colours", "Scrolling", "Sprites", "Music", "Coin-up", "Resets", "Watchdog"})
            ASSERT_TRUE(Exec("insert into PCB_FAULT(LABEL) values(?)", {label}));
        board = AddBoard(strider, Type("Original"), State("Dead"), shelf, "A-113");
        // Builds a list of id:1 pairs with a semicolon before, between and after them: ids 1 and 2
        // give ";1:1;2:1;".
        QString ticked = ";";
        for (const auto& row : Rows("select ID from PCB_FAULT"))
            ticked += QString::number(row[0].ToInt64()) + ":1;";
        ASSERT_TRUE(Exec("update PCB set PCB_FAULT_OPTION = ? where ID = ?", {ticked, board}));
        AddEntry(board, 0, "2011-03-05 10:00:00", "No picture, sound works");
        AddEntry(board, 1, "2011-03-06 11:30:00", "Replaced the 5 V regulator", "1");
    }
    // Runs a dialog as the program does (placed and fitted by its run), looks at it, ends it.
    template <class Dlg> void Run(Dlg& dlg, const QString& name) {
        // The script is found by the window title, so it is taken from the dialog itself and
        // queued before the run starts, which returns only after reject().
        ui.OnWindow(dlg.windowTitle(), [&](QDialog& w) {
            Look(w, name);
            w.reject();
        });
        kit::Exec(dlg);
    }
    int64_t board = 0;
    ScriptedUi ui;
};

TEST_F(LookChild, EveryWindowFitsAndShowsEveryControlWhole) {
    DUVO main(session);
    // The main window is only shown, not run through kit::Exec, so it has to be fitted by hand
    // before it is looked at. Each dialog below lives in a block of its own and is destroyed
    // before the next one is made.
    kit::FitOnScreen(main, main.minimumSize());
    Look(main, "main");
    {
        MakerDlg d(session);
        Run(d, "makers");
    }
    {
        GameDlg d(session);
        Run(d, "games");
    }
    {
        LocationsDlg d(session);
        Run(d, "locations");
    }
    {
        LocationDlg d;
        Run(d, "location-editor");
    }
    {
        OriginsDlg d(session);
        Run(d, "origins");
    }
    {
        OriginDlg d;
        Run(d, "origin-editor");
    }
    {
        PcbFaultDlg d(session);
        Run(d, "pcb-faults");
    }
    {
        PcbStateDlg d(session);
        Run(d, "pcb-states");
    }
    {
        PcbTypeDlg d(session);
        Run(d, "pcb-types");
    }
    {
        PcbsDlg d(session);
        d.SetCurrentRow(0);
        Run(d, "pcbs-list");
    }
    {
        PcbDlg d(session);
        d.PrepareNew();
        Run(d, "pcb-new");
    }
    {
        PcbDlg d(session);
        // Preparing can fail, and then there would be no board to look at, so the test stops here.
        ASSERT_TRUE(d.PrepareExisting(board));
        Run(d, "pcb-editor");
    }
    {
        ActionDlg d(session, board, ActionDlg::Analysis, 0);
        Run(d, "analysis-editor");
    }
    {
        ActionDlg d(session, board, ActionDlg::Action, 1);
        Run(d, "action-editor");
    }
    {
        // One board chosen among two listed: the offer of all of them shows too.
        LabelPreviewDlg d(session, std::make_unique<LabelSheet>(session, std::vector<int64_t>{board}),
                          {board, board});
        Run(d, "labels");
    }
    {
        // A row kept, one with a cell left empty and one refused: the summary at its longest.
        ImportDlg d(session, "my boards.csv",
                    ReadCsv("Game;Type;State;Tag;Location;Origin;Last test;Notes\n"
                            "Capcom - Strider;Original;Dead;S1;Shelf 2;;05/03/2011;No sound\n"
                            "Konami - Gradius;Bootleg;Broken;G1;Attic;;;\nNo game;;;;;;;\n"));
        Run(d, "import");
    }
    {
        StatisticsDlg d(session, QDate(2020, 3, 15));
        // The figures are not there as soon as the dialog is constructed. Looking earlier would
        // measure it without them.
        d.WaitForFigures();
        Run(d, "statistics");
    }
    // The chooser is opened by the ColorPusher itself, so there is no dialog to hand to Run and
    // its script is queued here under the title.
    ui.OnWindow("Colour", [](QDialog& w) {
        Look(w, "colour-chooser");
        w.reject();
    });
    kit::ColorPusher().Choose();
}

// Places kept at scale 1 at the foot of a 1920 x 1080 screen come back at this scale and on this
// screen inside it, window-manager frame included: the main window and the dialogs alike.
TEST_F(LookChild, KeptPlacesFromAnotherScaleComeBackInside) {
    QTemporaryDir places;
    // Points the kept places at a file in the temporary folder, so the test neither reads nor
    // changes those of the user. The empty path at the end undoes this before the folder goes.
    kit::SetPlaceFile(places.filePath("DUVO.ini"));
    {
        // QSettings writes its file at the latest when it is destroyed, so the block must close
        // before any place is read back.
        QSettings ini(kit::PlaceFile(), QSettings::IniFormat);
        // The top edge is 1080 - 640 - 12 = 428 and the bottom 428 + 640 = 1068, 12 px above the
        // foot of that screen. The width of 1400 is more than any screen used here offers, so
        // moving the window is not enough: it has to shrink too.
        for (const char* key : {"DUVO", "PcbsDlg", "PcbDlg", "StatisticsDlg"})
            ini.setValue(QString(key) + "/geometry", QRect(300, 1080 - 640 - 12, 1400, 640));
    }
    auto inside = [](QWidget& w, const char* name) {
        // The second pass handles what was posted while the first one ran, so that the frame is
        // read after the window has settled.
        QApplication::processEvents();
        QApplication::processEvents();
        const QRect screen = w.screen()->availableGeometry();
        const QRect frame = w.frameGeometry();
        EXPECT_TRUE(screen.contains(frame)) << name << " " << frame.width() << "x" << frame.height() << "+"
                                            << frame.x() << "+" << frame.y() << " on " << screen.width() << "x"
                                            << screen.height();
    };
    DUVO main(session);
    // The same order as a start needs: first the kept place, then the fit that corrects it for
    // this screen, then show. Fitting first would let the kept place undo it.
    kit::RestorePlace(main, "DUVO", main.minimumSize());
    kit::FitOnScreen(main, main.minimumSize());
    main.show();
    inside(main, "main window");
    auto run = [&](QDialog& dlg, const char* name) {
        ui.OnWindow(dlg.windowTitle(), [&](QDialog& w) {
            // Shown explicitly so that the frame exists when it is measured, whatever the run has
            // done by then.
            w.show();
            inside(w, name);
            w.done(QDialog::Rejected);
        });
        kit::Exec(dlg);
    };
    {
        PcbsDlg d(session);
        run(d, "list");
    }
    {
        PcbDlg d(session);
        ASSERT_TRUE(d.PrepareExisting(board));
        run(d, "editor");
    }
    kit::SetPlaceFile({});
}

// ---- the parent: one child per scale and screen

struct Screen {
    // Kept as text because it goes unchanged into QT_SCALE_FACTOR and, altered a little, into the
    // test's name.
    const char* scale;
    // In pixels before scaling: 1024 x 768 at 1.5 leaves about 683 x 512 for the windows, and 1600
    // x 1200 at 2 leaves 800 x 600.
    int width, height;
};

class LookTest : public ::testing::TestWithParam<Screen> {};

TEST_P(LookTest, EveryWindowFitsOnTheScreen) {
    // A child must not start children of its own. The filter passed to it below already leaves
    // this suite out.
    if (InChild())
        GTEST_SKIP();
    const Screen s = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString config = dir.filePath("screen.json");
    QFile f(config);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Frame margins as a window manager adds them, so that "fits" counts the title bar too.
    f.write(
        QStringLiteral("{\"windowFrameMargins\": true, \"screens\": [{\"name\": \"s\", \"x\": 0, \"y\": 0, "
                       "\"width\": %1, \"height\": %2, \"logicalDpi\": 96, \"dpr\": 1}]}")
            .arg(s.width)
            .arg(s.height)
            .toUtf8());
    // Closing flushes the text to disk. The child reads the file as it starts, so this has to come
    // first.
    f.close();
    QProcess child;
    // Starts from a copy of the parent's environment, so the child differs only in the variables
    // set here.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DUVO_LOOK_CHILD", "1");
    env.insert("QT_SCALE_FACTOR", s.scale);
    env.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + config);
    env.insert("XDG_RUNTIME_DIR", dir.path());
    child.setProcessEnvironment(env);
    // Both output streams end up in one text, so a failure message shows Qt's warnings among the
    // test results.
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=LookChild.*"});
    // The limit is in milliseconds: five minutes for the whole child.
    ASSERT_TRUE(child.waitForFinished(300000));
    const QString out = QString::fromLocal8Bit(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
    // Exit code 0 is not enough, because skipped tests, or a filter that matches none, also end
    // with it. GoogleTest counts only tests that really passed in this line, so the number must
    // follow when a LookChild test is added or removed.
    EXPECT_TRUE(out.contains("[  PASSED  ] 2 tests")) << out.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Scales, LookTest,
                         ::testing::Values(Screen{"1", 1024, 768}, Screen{"1.5", 1024, 768},
                                           Screen{"2", 1600, 1200}),
                         [](const ::testing::TestParamInfo<Screen>& param) {
                             // Test names may hold only letters, digits and underscores, so scale
                             // "1.5" becomes "x1_5".
                             return "x" + QString(param.param.scale).replace('.', '_').toStdString();
                         });

} // namespace
