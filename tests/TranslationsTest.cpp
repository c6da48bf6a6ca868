// Every text a window made from a form shows is in the translation file, in that window's context:
// a text added without running lupdate (the update_translations target) would stay untranslatable.
#include "boards/ActionDlg.h"
#include "boards/PcbsDlg.h"
#include "boards/FaultBoxes.h"
#include "boards/HistoryDlg.h"
#include "boards/PcbDlg.h"
#include "boards/RemovedDlg.h"
#include "boards/RepairLogTree.h"
#include "pictures/PictureStrip.h"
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

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QFile>
#include <QGroupBox>
#include <QListView>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QSet>
#include <QTableView>
#include <QXmlStreamReader>
#include <functional>
#include <memory>
#include <vector>

namespace {

// A source as a pattern: its %1, %2... stand for any text.
QString Pattern(const QString& source) {
    static const QRegularExpression mark(QStringLiteral("\\\\%L?\\d"));
    return QRegularExpression::escape(source).replace(mark, QStringLiteral(".+"));
}

// Whether `text` is one of the sources, one with its %1... filled in, or a row of them (a
// sentence put together from parts, each translated, a full stop after the last one).
bool Translatable(const QString& text, const QSet<QString>& sources) {
    if (sources.contains(text))
        return true;
    static QRegularExpression any;
    if (any.pattern().isEmpty()) {
        QStringList alternatives{QStringLiteral("\\.")};
        for (const QString& source : sources) {
            // A source of marks and punctuation alone would pass any text.
            QString words = source;
            words.remove(QRegularExpression(QStringLiteral("%L?\\d")));
            if (words.contains(QRegularExpression(QStringLiteral("\\p{L}"))))
                alternatives << Pattern(source);
        }
        any.setPattern(QStringLiteral("\\A(?:") + alternatives.join(QLatin1Char('|')) + QStringLiteral(")\\z"));
        any.setPatternOptions(QRegularExpression::DotMatchesEverythingOption);
    }
    // reached[i]: text.left(i) is a row of sources.
    std::vector<bool> reached(text.size() + 1, false);
    reached[0] = true;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (reached[i])
            for (qsizetype j = text.size(); j > i; --j)
                if (!reached[j] && any.match(text.mid(i, j - i)).hasMatch())
                    reached[j] = true;
    return reached[text.size()];
}

// Every source text of the file.
QSet<QString> SourceTexts(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    QSet<QString> texts;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("source"))
            texts.insert(xml.readElementText());
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return texts;
}

// Whether `w` is one of the form's own controls: on the window, in a group or in a place of the
// form (a plain widget holding controls), but not a cell of a grid or a part of another control.
bool InForm(const QWidget& w, const QDialog& window) {
    // A fault's box is captioned with the fault's label: the file's data, not the window's text.
    for (const QWidget* p = &w; p && p != &window; p = p->parentWidget())
        if (qobject_cast<const FaultBoxes*>(p))
            return false;
    const QWidget* parent = w.parentWidget();
    if (parent == &window || qobject_cast<const QGroupBox*>(parent))
        return true;
    return parent && parent->metaObject() == &QWidget::staticMetaObject &&
           !qobject_cast<const QAbstractScrollArea*>(parent->parentWidget());
}

// What the window shows and reads out: its title, captions, buttons, accessible names, the
// headings and menu items of its grids.
QStringList ShownTexts(QDialog& w) {
    QStringList out{w.windowTitle()};
    for (const QLabel* l : w.findChildren<QLabel*>())
        out << l->text();
    for (const QAbstractButton* b : w.findChildren<QAbstractButton*>())
        if (InForm(*b, w))
            out << b->text() << b->toolTip();
    for (const QGroupBox* g : w.findChildren<QGroupBox*>())
        out << g->title();
    for (const QWidget* c : w.findChildren<QWidget*>())
        if (InForm(*c, w))
            out << c->accessibleName();
    for (const QTableView* grid : w.findChildren<QTableView*>())
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            out << grid->model()->headerData(c, Qt::Horizontal).toString();
    for (RepairLogTree* tree : w.findChildren<RepairLogTree*>())
        for (QString item : tree->MenuItems())
            out << item.remove(QStringLiteral("[x] "));
    for (const PictureStrip* strip : w.findChildren<PictureStrip*>()) {
        for (const QAbstractButton* b : strip->findChildren<QAbstractButton*>())
            out << b->text();
        for (const QAction* a : strip->View().actions())
            out << a->text();
    }
    // A plain view's header.
    for (QTableView* view : w.findChildren<QTableView*>()) {
        for (int c = 0; c < view->model()->columnCount(); ++c)
            out << view->model()->headerData(c, Qt::Horizontal).toString();
    }
    for (const QMenu* menu : w.findChildren<QMenu*>())
        for (const QAction* a : menu->actions())
            if (!a->isSeparator())
                out << a->text();
    out.removeAll(QString());
    return out;
}

class TranslationsTest : public BoardsFixture {};

TEST_F(TranslationsTest, EveryTextOfTheFormWindowsIsInTheTranslationFile) {
    const QSet<QString> sources = SourceTexts(QStringLiteral(DUVO_TS_FILE));
    ASSERT_FALSE(sources.isEmpty());
    const int64_t logged = AddBoard(ghosts, 0, 0, shelf, "texts");
    AddEntry(logged, 0, "2011-03-05 10:00:00", "looked", "0", 1);
    const std::vector<std::function<std::unique_ptr<QDialog>()>> windows{
        [&] { return std::make_unique<MakerDlg>(session); },
        [&] { return std::make_unique<GameDlg>(session); },
        [&] { return std::make_unique<LocationsDlg>(session); },
        [] { return std::make_unique<LocationDlg>(); },
        [&] { return std::make_unique<OriginsDlg>(session); },
        [] { return std::make_unique<OriginDlg>(); },
        [&] { return std::make_unique<PcbTypeDlg>(session); },
        [&] { return std::make_unique<PcbFaultDlg>(session); },
        [&] { return std::make_unique<PcbStateDlg>(session); },
        [&] { return std::make_unique<RemovedDlg>(session); },
        [&] { return std::make_unique<ActionDlg>(session, 1, ActionDlg::Analysis, 0); },
        [&] { return std::make_unique<ActionDlg>(session, 1, ActionDlg::Action, 1); },
        [this] {
            auto pcb = std::make_unique<PcbDlg>(session);
            pcb->PrepareNew();
            return pcb;
        },
        [this, logged] {
            auto pcb = std::make_unique<PcbDlg>(session);
            EXPECT_TRUE(pcb->PrepareExisting(logged));
            return pcb;
        },
        // Rows kept, a row refused and a cell left empty: every part of the summary shows.
        [this] {
            return std::make_unique<ImportDlg>(
                session, "boards.csv",
                ReadCsv("Game;State;Tested last\nCapcom - Strider;Broken;\nStrider;;12/31/2012\nPac-Man;;\n"));
        },
        [this] {
            auto w = std::make_unique<StatisticsDlg>(session, QDate(2020, 3, 15));
            w->WaitForFigures();
            return w;
        },
        [this] {
            const int64_t board = AddBoard(strider, 0, 0, 0, "S1");
            return std::make_unique<LabelPreviewDlg>(
                session, std::make_unique<LabelSheet>(session, std::vector<int64_t>{board}), std::vector<int64_t>{board, board});
        },
        [this] { return std::make_unique<HistoryDlg>(session, 1); },
        [this] { return std::make_unique<PcbsDlg>(session); },
    };
    for (const auto& make : windows) {
        std::unique_ptr<QDialog> w = make();
        for (const QString& text : ShownTexts(*w))
            EXPECT_TRUE(Translatable(text, sources)) << w->windowTitle().toStdString() << ": \""
                                                     << text.toStdString() << "\" is not in the .ts file";
    }
}

} // namespace
