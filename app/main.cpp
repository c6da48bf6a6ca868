#include "app/GuiMain.h"
#include "forms/MyImages.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setWindowIcon(MyImages::Icon()); // every window of the program shows it
    GuiMain();
    return 0;
}
