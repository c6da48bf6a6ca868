// Renders DUVO's windows offscreen into PNG files, over a sample collection made in a
// temporary folder:  screenshots [output folder, default docs/screenshots]
#include "app/DUVO.h"
#include "app/Schema.h"
#include "kit/sql/Session.h"
#include "kit/ui/Bar.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdio>

namespace {

QString outDir;

// Offscreen windows have no frame: draw a plain one with the title, as a window manager would.
QImage Framed(const QImage& client, const QString& title) {
    const int bar = 26;
    QImage out(client.width() + 2, client.height() + bar + 1, QImage::Format_ARGB32);
    out.fill(QColor(70, 80, 95));
    QPainter p(&out);
    p.drawImage(1, bar, client);
    p.setPen(Qt::white);
    QFont f = QApplication::font();
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(8, 0, out.width() - 16, bar), Qt::AlignVCenter | Qt::AlignLeft, title);
    p.drawText(QRect(8, 0, out.width() - 16, bar), Qt::AlignVCenter | Qt::AlignRight, QStringLiteral("\u2715"));
    return out;
}

void Save(const QImage& image, const QString& name) {
    const QString path = QDir(outDir).filePath(name + QStringLiteral(".png"));
    if (!image.save(path))
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
    else
        std::printf("%s\n", qPrintable(path));
}

// The main window with one of its menus open below its title in the bar.
void MainWindowWithMenu(DUVO& w, const QStringList& path, const QString& name) {
    w.show();
    const QImage window = w.grab().toImage();
    QMenu menu;
    kit::Bar bar(menu);
    const kit::MenuBuilder main = [&](kit::Bar& b) { w.MainMenu(b); };
    // Fill the menu the way opening it does.
    if (path.first() == QLatin1String("File"))
        w.FileMenu(bar);
    else if (path.first() == QLatin1String("PCB"))
        w.PcbMenu(bar);
    else
        w.OptionsMenu(bar);
    menu.adjustSize();
    const QImage popup = menu.grab().toImage();
    int x = 0;
    for (QAction* a : w.Menu().actions()) {
        if (a->text() == path.first())
            break;
        x = w.Menu().actionGeometry(a).right() + 1;
    }
    const int y = w.Menu().height();
    QImage out(std::max(window.width(), x + popup.width() + 8), std::max(window.height(), y + popup.height() + 8),
               QImage::Format_ARGB32);
    out.fill(Qt::white);
    QPainter p(&out);
    p.drawImage(0, 0, window);
    p.fillRect(x + 4, y + 4, popup.width(), popup.height(), QColor(0, 0, 0, 60));
    p.drawImage(x, y, popup);
    p.end();
    Save(Framed(out, w.GetTitle()), name);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    outDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs/screenshots");
    QDir().mkpath(outDir);
    QTemporaryDir dir;
    kit::Session session;
    if (!session.Open(dir.filePath(QStringLiteral("DUVO.db"))))
        return 1;
    kit::Session::SetDefault(&session);
    UpgradeSchema(session);
    {
        DUVO w;
        MainWindowWithMenu(w, {QStringLiteral("File")}, QStringLiteral("main-file-menu"));
        MainWindowWithMenu(w, {QStringLiteral("Options")}, QStringLiteral("main-options-menu"));
    }
    kit::Session::SetDefault(nullptr);
    return 0;
}
