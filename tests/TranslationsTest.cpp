// Every text a window made from a form shows is in the translation file, in that window's context:
// a text added without running lupdate (the update_translations target) would stay untranslatable.
#include "boards/ActionDlg.h"
#include "boards/HistoryDlg.h"
#include "kit/ui/ArrayCtrl.h"
#include "lists/GameDlg.h"
#include "lists/LocationDlg.h"
#include "lists/LocationsDlg.h"
#include "lists/MakerDlg.h"
#include "lists/OriginDlg.h"
#include "lists/OriginsDlg.h"
#include "lists/PcbFaultDlg.h"
#include "lists/PcbStateDlg.h"
#include "lists/PcbTypeDlg.h"
#include "tests/support/BoardsFixture.h"

#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QSet>
#include <QXmlStreamReader>
#include <functional>
#include <memory>

namespace {

// Whether `text` is one of the sources, or one with its %1 filled in.
bool Translatable(const QString& text, const QSet<QString>& sources) {
    if (sources.contains(text))
        return true;
    for (const QString& source : sources) {
        const int at = source.indexOf(QLatin1String("%1"));
        if (at >= 0 && text.startsWith(source.left(at)) && text.endsWith(source.mid(at + 2)) &&
            text.size() > source.size() - 2)
            return true;
    }
    return false;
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

// What the window shows and reads out: its title, captions, buttons, accessible names, the
// headings and menu items of its grids.
QStringList ShownTexts(QDialog& w) {
    QStringList out{w.windowTitle()};
    for (const QLabel* l : w.findChildren<QLabel*>())
        out << l->text();
    for (const QAbstractButton* b : w.findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
        out << b->text() << b->toolTip();
    for (const QWidget* c : w.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        out << c->accessibleName();
    for (kit::ArrayCtrl* grid : w.findChildren<kit::ArrayCtrl*>()) {
        for (int c = 0; c < grid->GetColumnCount(); ++c)
            out << grid->model()->headerData(c, Qt::Horizontal).toString();
        for (const QAction* a : grid->ContextMenu().actions())
            if (!a->isSeparator())
                out << a->text();
    }
    out.removeAll(QString());
    return out;
}

class TranslationsTest : public BoardsFixture {};

TEST_F(TranslationsTest, EveryTextOfTheFormWindowsIsInTheTranslationFile) {
    const QSet<QString> sources = SourceTexts(QStringLiteral(DUVO_TS_FILE));
    ASSERT_FALSE(sources.isEmpty());
    const std::vector<std::function<std::unique_ptr<QDialog>()>> windows{
        [] { return std::make_unique<MakerDlg>(); },     [] { return std::make_unique<GameDlg>(); },
        [] { return std::make_unique<LocationsDlg>(); }, [] { return std::make_unique<LocationDlg>(); },
        [] { return std::make_unique<OriginsDlg>(); },   [] { return std::make_unique<OriginDlg>(); },
        [] { return std::make_unique<PcbTypeDlg>(); },   [] { return std::make_unique<PcbFaultDlg>(); },
        [] { return std::make_unique<PcbStateDlg>(); },
        [] { return std::make_unique<ActionDlg>(1, ActionDlg::Analysis, 0); },
        [] { return std::make_unique<ActionDlg>(1, ActionDlg::Action, 1); },
        [this] { return std::make_unique<HistoryDlg>(session, 1); },
    };
    for (const auto& make : windows) {
        std::unique_ptr<QDialog> w = make();
        for (const QString& text : ShownTexts(*w))
            EXPECT_TRUE(Translatable(text, sources)) << w->windowTitle().toStdString() << ": \""
                                                     << text.toStdString() << "\" is not in the .ts file";
    }
}

} // namespace
