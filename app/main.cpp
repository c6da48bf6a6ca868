#include "app/GuiMain.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    GuiMain();
    return 0;
}
