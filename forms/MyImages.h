#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

// The program's named images, compiled in as resources (drawn by tools/make-images).
class MyImages {
public:
    static QIcon Icon();       // 48 x 48, a chip on a green board; the windows' icon
    static QIcon analysis();   // 16 x 16, a magnifying glass
    static QIcon action();     // 16 x 16, an orange-brown gear: an action not finished
    static QIcon actionDone(); // 16 x 16, the gear with a green check mark
    // The image of that name; a null image for a name that is not one of the four.
    static QImage Get(const QString& name);

private:
    static QIcon Named(const char* name);
};
