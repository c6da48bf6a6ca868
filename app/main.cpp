#include "app/GuiMain.h"
#include "forms/MyImages.h"
#include "kit/ui/FocusMark.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The user's language where DUVO has it (built in), and Qt's own texts in it; else the texts as written.
    QTranslator duvo, qt;
    if (duvo.load(QLocale(), QStringLiteral("DUVO"), QStringLiteral("_"), QStringLiteral(":/i18n")))
        QApplication::installTranslator(&duvo);
    if (qt.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qt);
    kit::ShowFocusMarks(app);
    QApplication::setWindowIcon(MyImages::Icon()); // every window of the program shows it
    GuiMain();
    return 0;
}
