#include "app/GuiMain.h"
#include "forms/MyImages.h"
#include "kit/ui/FocusMark.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    kit::ShowFocusMarks(app);
    QApplication::setWindowIcon(MyImages::Icon()); // every window of the program shows it
    GuiMain();
    return 0;
}
