// Renders every window of DUVO offscreen into PNG files, over a small sample collection made in a
// temporary folder:  screenshots [output folder, default docs/screenshots]; the PCB list is
// also pictured on a small screen at 150 % by a second run of its own.
#include "app/DUVO.h"
#include "app/HomeView.h"
#include "boards/BoardRemoval.h"
#include "boards/FaultBoxes.h"
#include "boards/HistoryDlg.h"
#include "boards/PcbDlg.h"
#include "boards/PcbsDlg.h"
#include "boards/RemovedDlg.h"
#include "db/DefaultValues.h"
#include "db/RemovedItems.h"
#include "db/Schema.h"
#include "db/Tables.h"
#include "kit/sql/ChangeLog.h"
#include "kit/sql/Session.h"
#include "kit/sql/Sql.h"
#include "kit/ui/ColorPusher.h"
#include "kit/ui/FocusMark.h"
#include "kit/ui/Seam.h"
#include "kit/ui/TableView.h"
#include "kit/ui/WindowPlace.h"
#include "lists/GameDlg.h"
#include "lists/LocationsDlg.h"
#include "lists/MakerDlg.h"
#include "lists/OriginsDlg.h"
#include "lists/PcbFaultDlg.h"
#include "lists/PcbStateDlg.h"
#include "lists/PcbTypeDlg.h"
#include "pictures/PictureFile.h"
#include "pictures/PictureStore.h"
#include "pictures/PictureStrip.h"
#include "reports/CsvReader.h"
#include "reports/ImportDlg.h"
#include "reports/LabelPreviewDlg.h"
#include "reports/LabelSheet.h"
#include "reports/ListPrint.h"
#include "reports/PrintPreview.h"
#include "reports/RepairSheet.h"
#include "reports/StatisticsDlg.h"
#include "sample/SampleCollection.h"

#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QMenu>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>

namespace {

QString outDir;

// Offscreen windows have no frame: draw a plain one with the title, as a window manager would.
QImage Framed(const QImage& shot, const QString& title) {
    QImage client = shot;
    client.setDevicePixelRatio(1); // drawn pixel for pixel, at any scale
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
    p.drawText(QRect(8, 0, out.width() - 16, bar), Qt::AlignVCenter | Qt::AlignRight,
               QStringLiteral("\u2715"));
    return out;
}

QString suffix; // "-2x" for the run at twice the scale

void Save(const QImage& image, const QString& name) {
    const QString path = QDir(outDir).filePath(name + suffix + QStringLiteral(".png"));
    if (!image.save(path))
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
    else
        std::printf("%s\n", qPrintable(path));
}

void Snap(QWidget& w, const QString& name) {
    w.show();
    QApplication::processEvents();
    Save(Framed(w.grab().toImage(), w.windowTitle()), name);
}

// Windows that other windows open are caught as they run, pictured, and cancelled.
class SnapshotSeam : public kit::UiSeam {
public:
    QMap<QString, QString> names; // window title -> picture name
    int RunDialog(QDialog& w) override {
        const QString name = names.value(w.windowTitle());
        if (!name.isEmpty())
            Snap(w, name);
        w.hide();
        return QDialog::Rejected;
    }
    int Prompt(const kit::PromptRequest&) override { return -1; }
};

QImage MenuImage(QMenu& menu) {
    menu.adjustSize();
    return menu.grab().toImage();
}

QMenu* SubMenu(const QList<QAction*>& items, const QString& title) {
    for (QAction* a : items)
        if (a->menu() && QString(a->text()).remove(QLatin1Char('&')) == title)
            return a->menu();
    return nullptr;
}

// The main window as it opens.
void MainWindowShot(DUVO& w, const QString& name) {
    w.show();
    QApplication::processEvents();
    Save(Framed(w.grab().toImage(), w.windowTitle()), name);
}

// The main window with one of its menus (and optionally a submenu) open.
void MainWindowWithMenu(DUVO& w, const QString& top, const QString& name, const QString& subTitle = {}) {
    w.show();
    QApplication::processEvents();
    const QImage window = w.grab().toImage();
    QMenu* menu = SubMenu(w.Menu().actions(), top);
    QMenu* sub = menu && !subTitle.isEmpty() ? SubMenu(menu->actions(), subTitle) : nullptr;
    const QImage popup = menu ? MenuImage(*menu) : QImage();
    const QImage subPopup = sub ? MenuImage(*sub) : QImage();
    int x = 0;
    for (QAction* a : w.Menu().actions()) {
        if (QString(a->text()).remove(QLatin1Char('&')) == top)
            break;
        x = w.Menu().actionGeometry(a).right() + 1;
    }
    const int y = w.Menu().height();
    const int subX = x + popup.width() - 4;
    const int width = std::max(window.width(), (sub ? subX + subPopup.width() : x + popup.width()) + 8);
    QImage out(width, std::max(window.height(), y + popup.height() + 8), QImage::Format_ARGB32);
    out.fill(QColor(240, 240, 240));
    QPainter p(&out);
    p.drawImage(0, 0, window);
    p.fillRect(x + 4, y + 4, popup.width(), popup.height(), QColor(0, 0, 0, 60));
    p.drawImage(x, y, popup);
    if (sub) {
        p.fillRect(subX + 4, y + 8, subPopup.width(), subPopup.height(), QColor(0, 0, 0, 60));
        p.drawImage(subX, y + 4, subPopup);
    }
    p.end();
    Save(Framed(out, w.windowTitle()), name);
}

// A list with its grid's context menu open under the current row, as the Menu key opens it.
void GridWithMenu(QWidget& window, kit::TableView& grid, const QString& name) {
    window.show();
    QApplication::processEvents();
    const QImage image = window.grab().toImage();
    grid.UpdateActions();
    QMenu& menu = grid.ContextMenu();
    menu.adjustSize();
    const QImage popup = menu.grab().toImage();
    const QRect row = grid.visualRect(grid.model()->index(grid.CurrentRow(), 0));
    const QPoint at = grid.viewport()->mapTo(&window, row.bottomLeft());
    QImage out(std::max(image.width(), at.x() + popup.width() + 8),
               std::max(image.height(), at.y() + popup.height() + 8), QImage::Format_ARGB32);
    out.fill(QColor(240, 240, 240));
    QPainter p(&out);
    p.drawImage(0, 0, image);
    p.fillRect(at.x() + 4, at.y() + 4, popup.width(), popup.height(), QColor(0, 0, 0, 60));
    p.drawImage(at, popup);
    p.end();
    Save(Framed(out, window.windowTitle()), name);
}

void Exec(kit::Session& db, const char* sql) {
    kit::Sql cursor(db);
    if (!cursor.Execute(QString::fromUtf8(sql)))
        std::fprintf(stderr, "sample: %s\n", sql);
}

// A small collection of the kind a collector keeps.
void FillSample(kit::Session& db) {
    Exec(db, "insert into MAKER(ID, MAKER_NAME) values "
         "(1,'Capcom'),(2,'Irem'),(3,'Konami'),(4,'Namco'),(5,'Sega'),"
         "(6,'SNK'),(7,'Taito'),(8,'Data East')");
    Exec(db, "insert into GAME(ID, MAKER_ID, GAME_NAME) values (1,1,'Street Fighter II'),(2,1,'Final Fight'),"
         "(3,2,'R-Type'),(4,3,'Gradius'),(5,3,'Salamander'),(6,4,'Galaga'),(7,4,'Pac-Man'),(8,5,'Out Run'),"
         "(9,5,'Shinobi'),(10,6,'Metal Slug'),(11,7,'Bubble Bobble'),(12,7,'Arkanoid'),(13,8,'Karnov'),"
         "(14,5,'Space Harrier')");
    Exec(db, "insert into LOCATION(ID, LABEL) values (1,'Shelf A'),(2,'Shelf B'),(3,'Workbench'),(4,'Loft box "
         "3')");
    Exec(db, "insert into ORIGIN(ID, NAME, ORIGIN, COMMENTARY) values "
         "(1,'Marc','Flea market','Came with its loom and a spare ROM set.'),"
         "(2,'Arcade-Exchange','Online auction','Shipped well packed; seller''s notes in the box.'),"
         "(3,'Old operator','Warehouse clearance','Twelve boards bought as a lot, most untested.')");
    Exec(db, "insert into PCB(ID, GAME_ID, PCB_TYPE_ID, PCB_STATE_ID, PCB_FAULT_OPTION, TAG, LOCATION_ID, "
         "ORIGIN_ID, "
         "LAST_TEST_DATE) values "
         "(1,1,1,1,'2:0;5:0;3:0;4:0;1:0;6:0;','CPS1-01',1,1,'2024-11-02'),"
         "(2,2,2,2,'2:0;5:0;3:0;4:0;1:0;6:1;','FF-b',1,2,'2024-06-20'),"
         "(3,3,1,4,'2:0;5:0;3:1;4:0;1:0;6:0;','M72',3,3,'2025-01-15'),"
         "(4,4,1,5,'2:0;5:1;3:0;4:1;1:0;6:0;','GX400',3,3,'2024-12-01'),"
         "(5,6,3,6,'2:0;5:1;3:0;4:0;1:0;6:0;','GAL-c',4,3,'2023-09-09'),"
         "(6,8,1,1,'2:0;5:0;3:0;4:0;1:0;6:0;','OR-twin',2,1,'2025-02-10'),"
         "(7,9,2,7,'2:0;5:0;3:1;4:0;1:1;6:0;','SHI-p',4,2,NULL),"
         "(8,10,1,3,'2:1;5:0;3:0;4:0;1:0;6:0;','MVS-1',2,2,'2024-08-30'),"
         "(9,11,1,8,'2:0;5:0;3:0;4:0;1:0;6:0;','BB-88',2,3,NULL),"
         "(10,13,1,4,'2:0;5:0;3:1;4:0;1:0;6:1;','KRN',3,3,'2025-03-01')");
    Exec(db, "insert into PCB_ACTION(PCB_ID, PARENT_ID, ACTION_DATE, COMMENTARY, FINISHED, ACTION_TYPE) values "
         "(4,0,'2024-11-20 19:05:00','No picture, sound works. Checked the 5 V line: 4.6 V at the "
         "edge.','0',0),"
         "(4,1,'2024-11-21 20:10:00','Adjusted the power supply to 5.05 V at the board.','1',1),"
         "(4,1,'2024-11-22 18:30:00','Reflowed the cracked joints around the JAMMA connector.','1',1),"
         "(4,0,'2024-11-28 21:00:00','Picture now, but sprites flicker in the upper half.','0',0),"
         "(4,4,'2024-11-29 20:15:00','Suspect the sprite RAM at 7F: piggy-backed a good chip.','1',1),"
         "(4,5,'2024-12-01 17:40:00','Order a replacement 2016 RAM and socket it.','0',1),"
         "(2,0,'2024-06-18 20:00:00','Garbled tiles: replaced 74LS245 at 7F.','0',0),"
         "(7,0,'2024-09-02 19:30:00','Shinobi: RAM test fails at 7F and 7H.','0',0),"
         "(8,0,'2024-08-30 18:00:00','Cleaned the cartridge slot.','0',0),"
         "(7,1,'2025-02-20 21:00:00','Socket 7F and 7H, fit two new 6264 RAMs.','0',1),"
         "(3,0,'2025-01-15 19:00:00','Boots, no sound at all.','0',0),"
         "(3,1,'2025-01-16 20:30:00','Check the YM2151 and its clock, then the amplifier.','0',1)");
}

// A photo of a board as a collector takes it: the board on a bench, chips, traces, the edge
// connector; `zoom` > 1 comes closer to a part of it.
QImage BoardPhoto(quint32 seed, double zoom, QPointF at) {
    QRandomGenerator random(seed);
    QImage photo(1600, 1200, QImage::Format_RGB32);
    QPainter p(&photo);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient bench(0, 0, 1600, 1200);
    bench.setColorAt(0, QColor(92, 74, 58));
    bench.setColorAt(1, QColor(54, 42, 34));
    p.fillRect(photo.rect(), bench);
    p.translate(800, 600);
    p.scale(zoom, zoom);
    p.rotate(-2 + random.bounded(4.0));
    p.translate(-at);
    const QRectF board(-640, -420, 1280, 840);
    p.setPen(QPen(QColor(10, 50, 25), 6));
    p.setBrush(QColor(24, 104, 58));
    p.drawRoundedRect(board, 18, 18);
    p.setPen(QPen(QColor(60, 150, 90), 3));
    for (int i = 0; i < 90; ++i) {
        const double x = -600 + random.bounded(1200.0), y = -380 + random.bounded(700.0);
        const double len = 40 + random.bounded(220.0);
        if (random.bounded(2))
            p.drawLine(QPointF(x, y), QPointF(std::min(600.0, x + len), y));
        else
            p.drawLine(QPointF(x, y), QPointF(x, std::min(330.0, y + len)));
    }
    const char* labels[] = {"68000", "Z80A", "2016", "YM2151", "27C512", "74LS245", "6264", "PAL16L8"};
    QFont font(QStringLiteral("DejaVu Sans Mono"), 13, QFont::Bold);
    p.setFont(font);
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 7; ++col) {
            if (random.bounded(5) == 0)
                continue;
            const bool big = random.bounded(4) == 0;
            const QRectF chip(-580 + col * 165, -360 + row * 170, big ? 140 : 110, big ? 60 : 44);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(190, 190, 195));
            for (double x = chip.left() + 6; x < chip.right() - 4; x += 12) {
                p.drawRect(QRectF(x, chip.top() - 7, 6, 8));
                p.drawRect(QRectF(x, chip.bottom() - 1, 6, 8));
            }
            p.setBrush(QColor(28, 28, 30));
            p.drawRoundedRect(chip, 3, 3);
            p.setPen(QColor(225, 225, 215));
            p.drawText(chip, Qt::AlignCenter, QString::fromLatin1(labels[random.bounded(8)]));
        }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(212, 175, 55));
    for (double x = -560; x < 560; x += 40)
        p.drawRect(QRectF(x, 360, 26, 60));
    p.end();
    return photo;
}

// The board in the editor's picture, with photos on it and on one of its actions.
void AddSamplePictures(kit::Session& db) {
    struct Sample {
        int64_t pcb, entry;
        quint32 seed;
        double zoom;
        QPointF at;
        const char* caption;
    };
    const Sample samples[] = {
        {4, 0, 1, 1.0, {0, 0}, "Component side"},
        {4, 0, 2, 2.6, {-250, -200}, "Sprite RAM at 7F"},
        {4, 0, 3, 3.2, {120, 330}, "Edge connector, cracked joints"},
        {4, 0, 4, 1.8, {300, -100}, "Sound section"},
        {4, 6, 5, 3.0, {-100, 0}, "Where the new 2016 goes"},
    };
    for (const Sample& s : samples) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        BoardPhoto(s.seed, s.zoom, s.at).save(&buffer, "JPEG", 88);
        const PreparedPicture picture = PictureFile::Prepare({QStringLiteral("photo.jpg"), {}, bytes, {}});
        const int64_t id = PictureStore::Add(db, s.pcb, s.entry, picture);
        PictureStore::SetCaption(db, s.pcb, s.entry, id, QString::fromUtf8(s.caption));
    }
}

void Lists(kit::Session& db) {
    {
        MakerDlg d(db);
        Snap(d, "makers");
    }
    {
        GameDlg d(db);
        d.SortByColumn(0);
        Snap(d, "games");
    }
    {
        PcbTypeDlg d(db);
        Snap(d, "pcb-types");
    }
    {
        PcbFaultDlg d(db);
        Snap(d, "pcb-faults");
    }
    {
        LocationsDlg d(db);
        d.TAB_locations.SetCurrentRow(2);
        Snap(d, "locations");
        if (suffix.isEmpty()) // the menu is composed at the first scale only
            GridWithMenu(d, d.TAB_locations, "locations-menu");
        d.EditLocation();
    }
    {
        OriginsDlg d(db);
        d.TAB_origins.SetCurrentRow(0);
        Snap(d, "origins");
        d.EditOrigin();
    }
    {
        PcbStateDlg d(db);
        Snap(d, "pcb-states");
    }
    {
        // One board removed for the picture, then put back as "Restore" does.
        int64_t action = 0;
        kit::Sql last(db);
        if (last.Execute(QStringLiteral("select max(ID) from PCB")) && last.Fetch())
            BoardRemoval::Remove(db, last[0].ToInt64(), &action);
        RemovedDlg d(db);
        Snap(d, "recently-removed");
        int64_t id = 0;
        RemovedItems::Restore(db, action, id);
    }
    if (suffix.isEmpty()) { // the colour chooser is not made from a form yet
        kit::ColorPusher pusher;
        pusher.SetData(kit::Value(32768));
        pusher.Choose();
    }
}

// The PCB list: as it opens, filtered, and searched with the optional columns.
void PcbsLists(kit::Session& db) {
    {
        PcbsDlg d(db);
        d.SetCurrentRow(3);
        Snap(d, "pcbs-list");
        if (kit::Option* box = d.Faults().Find(3)) // Graphics
            box->setChecked(true);
        Snap(d, "pcbs-list-filtered");
    }
    {
        // Last: the columns chosen here are remembered for every later opening.
        PcbsDlg d(db);
        d.ShowColumn(PcbColumns::State, true);
        d.ShowColumn(PcbColumns::TestedLast, true);
        d.ShowColumn(PcbColumns::LogEntries, true);
        d.ColumnWidths(QStringLiteral("240 70 70 80 130 80 80"));
        d.ES_Search.setText(QStringLiteral("7f"));
        d.FinishSearch();
        Snap(d, "pcbs-list-search");
        d.ShowColumn(PcbColumns::State, false);
        d.ShowColumn(PcbColumns::TestedLast, false);
        d.ShowColumn(PcbColumns::LogEntries, false);
    }
}

// "Edit PCB" with its log and pictures (then the picture viewer and the entry editors it opens),
// and "New PCB".
void BoardEditors(kit::Session& db) {
    {
        PcbDlg d(db);
        d.PrepareExisting(4);
        Snap(d, "pcb-editor");
        d.Pictures().OpenViewer(1);
        d.Tree().SetCursor(6);
        d.EditEntry();
        d.Tree().SetCursor(1);
        d.EditEntry();
    }
    {
        PcbDlg d(db);
        d.PrepareNew();
        Snap(d, "pcb-new");
    }
}

void Boards(kit::Session& db) {
    PcbsLists(db);
    BoardEditors(db);
    // A collector's longer fault list: the editor opens tall enough to show all thirteen.
    Exec(db, "insert into PCB_FAULT(ID, LABEL) values (7,'Colours'),(8,'Scrolling'),(9,'Sprites'),(10,'Music'),"
         "(11,'Coin-up'),(12,'Resets'),(13,'Watchdog')");
    Exec(db, "update PCB set PCB_FAULT_OPTION = PCB_FAULT_OPTION || '7:0;8:1;9:1;10:0;11:0;12:1;13:0;' where ID "
         "= 4");
    {
        PcbDlg d(db);
        d.PrepareExisting(4);
        Snap(d, "pcb-editor-13-faults");
    }
}

// A board's history after a little work on it in DUVO: the pictures added with their captions,
// then a test that brought it back to working, an analysis, and a picture removed.
void History(kit::Session& db) {
    kit::Sql sql(db);
    sql.Execute(QStringLiteral("select ID from PCB_STATE where LABEL = 'Fully working'"));
    const kit::Value working = sql.Fetch() ? sql[0] : kit::Value();
    kit::Write(db, kit::RowWrite::Update(PCB, ID, 4, {PCB_STATE_ID, LAST_TEST_DATE},
                                         {working, kit::Value(QStringLiteral("2011-03-12"))}));
    kit::Write(db, kit::RowWrite::Insert(PCB_ACTION, {PCB_ID, PARENT_ID, ACTION_DATE, COMMENTARY, FINISHED, ACTION_TYPE},
                                         {4, 0, kit::Value(QStringLiteral("2011-03-12 18:30:00")),
                                          kit::Value(QStringLiteral("Boots after the reflow; sound still weak")),
                                          kit::Value(QStringLiteral("0")), 0}));
    sql.Execute(QStringLiteral("select ID from PCB_PICTURE where PCB_ID = 4 and CAPTION = 'Sound section'"));
    if (sql.Fetch())
        PictureStore::Remove(db, 4, 0, sql[0].ToInt64());
    HistoryDlg d(db, 4);
    Snap(d, QStringLiteral("history"));
}

// The PCB list as a laptop shows it at 150 %: 1024 x 768 pixels, 683 x 512 at that scale.
void SmallScreen(kit::Session& db) {
    PcbsDlg d(db);
    d.SetCurrentRow(3);
    kit::FitOnScreen(d, d.minimumSize());
    Snap(d, "pcbs-list-1.5x-1024x768");
}

// A spreadsheet as a collector keeps it, with a few rows that cannot be read.
void ImportPreview(kit::Session& db, const QString& folder) {
    const QByteArray csv =
        "Game;Type;State;Tag;Location;Origin;Last test;Notes\r\n"
        "Capcom - Street Fighter II;Original;Fully working;CPS1-02;Shelf A;Flea market;12/01/25;\r\n"
        "Irem - R-Type II;Original;Dead;M82;Loft box 3;;;No picture at all\r\n"
        "Konami - Gradius;Bootleg;Broken;GX-b;Workbench;;;Sound cuts out\r\n"
        "Sega - Out Run;Conversion;For parts;\"OR, cab\";Garage;Online auction;31/02/2024;\r\n"
        "Taito - Arkanoid;Original;Untested;ARK-1;Shelf B;Warehouse clearance;03/05/2023;\r\n"
        "Data East - Karnov;Original;Difficulties;KRN-2;Workbench;Old operator;;Resets after a minute\r\n"
        "Bootleg board, no label;;;;;;;\r\n";
    ImportDlg d(db, QDir(folder).filePath(QStringLiteral("my boards.csv")), ReadCsv(csv));
    Snap(d, "import-preview");
}

// The first page of a board's repair sheet, as the PDF it saves.
void SheetPage(kit::Session& db, const QString& folder) {
    const RepairSheet sheet(db, 4);
    const QString pdf = QDir(folder).filePath(QStringLiteral("sheet.pdf"));
    QString error;
    if (!WritePdf(
            pdf, DefaultPageLayout(), [&](QPagedPaintDevice& p) { sheet.Print(p); }, error)) {
        std::fprintf(stderr, "sheet: %s\n", qPrintable(error));
        return;
    }
    const QString base = QDir(outDir).filePath(QStringLiteral("repair-sheet"));
    if (QProcess::execute(QStringLiteral("pdftoppm"),
                          {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"),
                           QStringLiteral("-singlefile"), pdf, base}) == 0)
        std::printf("%s.png\n", qPrintable(base));
}

// A sheet of labels for every sample board, as the PDF it saves, and the window that previews it.
void Labels(kit::Session& db, const QString& folder) {
    std::vector<int64_t> ids;
    kit::Sql sql(db);
    sql.Execute(QStringLiteral("select ID from PCB order by ID"));
    while (sql.Fetch())
        ids.push_back(sql[0].ToInt64());
    const LabelSheet sheet(db, ids);
    const QString pdf = QDir(folder).filePath(QStringLiteral("labels.pdf"));
    QString error;
    if (!WritePdf(
            pdf, LabelSheet::PageLayout(LabelSheet::A4_3x8),
            [&](QPagedPaintDevice& p) { sheet.Print(p, LabelSheet::A4_3x8, 1); }, error)) {
        std::fprintf(stderr, "labels: %s\n", qPrintable(error));
        return;
    }
    const QString base = QDir(outDir).filePath(QStringLiteral("label-sheet"));
    if (QProcess::execute(QStringLiteral("pdftoppm"),
                          {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("100"),
                           QStringLiteral("-singlefile"), pdf, base}) == 0)
        std::printf("%s.png\n", qPrintable(base));
    LabelPreviewDlg d(db, std::make_unique<LabelSheet>(db, std::vector<int64_t>{ids.front()}), ids);
    d.O_All.setChecked(true);
    d.resize(kit::Zx(900), kit::Zy(620));
    d.show();
    d.Preview().fitToWidth();
    Snap(d, "labels-preview");
}

// The statistics of a larger sample collection, seen from a day within its years.
void Statistics(const QString& folder, const QString& name) {
    const QString path = QDir(folder).filePath(QStringLiteral("sample.db"));
    SampleSizes sizes;
    sizes.boards = 600;
    sizes.faults = 8;
    if (!MakeSampleCollection(path, sizes))
        return;
    kit::Session sample;
    if (!sample.Open(path))
        return;
    // Two years of boards brought back to working, as DUVO's change log keeps them.
    kit::Sql(sample).Execute(QStringLiteral(
        "with recursive N(I) as (select 0 union all select I + 1 from N where I < 80) insert into CHANGE_LOG(CHANGED, "
        "ACTION_ID, TABLE_NAME, ROW_ID, COLUMN_NAME, OLD_VALUE, NEW_VALUE) select datetime('2020-03-14', '-' || "
        "((I * 37) % 720) || ' days'), I + 1, 'PCB', I + 1, 'PCB_STATE_ID', (select ID from PCB_STATE where LABEL = "
        "'Dead'), (select ID from PCB_STATE where LABEL = 'Fully working') from N"));
    {
        // At its opening size, as the screen gives it.
        StatisticsDlg d(sample, QDate(2020, 3, 15));
        kit::FitOnScreen(d, d.minimumSize());
        d.WaitForFigures();
        Snap(d, name);
    }
}

// The PCB list with every column on paper, as the preview first shows it (landscape).
void ListPage(kit::Session& db, const QString& folder) {
    PcbsDlg d(db);
    for (PcbColumns::Kind kind : PcbColumns::Optional())
        d.ShowColumn(kind, true);
    const BoardReports::List shown = d.ShownList();
    const ListPrint list =
        ListPrint::OfGrid(*shown.view, shown.title, shown.filters, shown.count, shown.state, QDate(2026, 12, 25));
    const QString pdf = QDir(folder).filePath(QStringLiteral("list.pdf"));
    QString error;
    if (!WritePdf(
            pdf, list.PageLayout(), [&](QPagedPaintDevice& p) { list.Print(p); }, error)) {
        std::fprintf(stderr, "list: %s\n", qPrintable(error));
        return;
    }
    for (PcbColumns::Kind kind : PcbColumns::Optional())
        d.ShowColumn(kind, false); // the columns chosen here are remembered
    const QString base = QDir(outDir).filePath(QStringLiteral("list-print"));
    if (QProcess::execute(QStringLiteral("pdftoppm"),
                          {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"), QStringLiteral("-f"),
                           QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                           QStringLiteral("-singlefile"), pdf, base}) == 0)
        std::printf("%s.png\n", qPrintable(base));
}

} // namespace

int main(int argc, char** argv) {
    // A desktop screen large enough for every window at its own size; for the small run a
    // laptop's 1024 x 768 at 150 %.
    const bool small = argc > 2 && QByteArray(argv[2]) == "--small-screen";
    // And one at scale 2 on a 1920 x 1080 screen, for the statistics, the lists, the import and the labels.
    const bool doubled = argc > 2 && QByteArray(argv[2]) == "--scale-2";
    QTemporaryDir screenDir;
    QFile screen(screenDir.filePath(QStringLiteral("screen.json")));
    if (!screen.open(QIODevice::WriteOnly))
        return 1;
    screen.write(QStringLiteral(R"({"screens": [{"name": "s", "x": 0, "y": 0, "width": %1, "height": %2,)"
                                R"( "logicalDpi": 96, "dpr": 1}]})")
                     .arg(small ? 1024 : 1920)
                     .arg(small ? 768 : doubled ? 1080 : 1200)
                     .toUtf8());
    screen.close();
    if (small)
        qputenv("QT_SCALE_FACTOR", "1.5");
    if (doubled)
        qputenv("QT_SCALE_FACTOR", "2");
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screen.fileName()).toLocal8Bit());
    QApplication app(argc, argv);
    kit::ShowFocusMarks(app);
    outDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs/screenshots");
    QDir().mkpath(outDir);
    QTemporaryDir dir;
    kit::Session session;
    if (!session.Open(dir.filePath(QStringLiteral("DUVO.db"))))
        return 1;
    UpgradeSchema(session);
    InsertDefaultValues(session); // as the start-up does
    SnapshotSeam seam;
    seam.names = {{QStringLiteral("Edit location"), QStringLiteral("location-editor")},
                  {QStringLiteral("Edit origin"), QStringLiteral("origin-editor")},
                  {QStringLiteral("Colour"), QStringLiteral("colour-chooser")},
                  {QStringLiteral("Action"), QStringLiteral("action-editor")},
                  {QStringLiteral("Picture"), QStringLiteral("picture-viewer")},
                  {QStringLiteral("Analysis"), QStringLiteral("analysis-editor")}};
    kit::SetUiSeam(&seam);
    {
        DUVO w(session); // sets the date format
        const QString mainSuffix = doubled ? QStringLiteral("-2x") : QString();
        if (!small)
            MainWindowShot(w, QStringLiteral("home-empty") + mainSuffix);
        FillSample(session);
        AddSamplePictures(session);
        w.Home().Refresh();
        w.Home().FinishReading();
        if (doubled)
            MainWindowShot(w, QStringLiteral("home") + mainSuffix);
        if (!small && !doubled) {
            MainWindowShot(w, QStringLiteral("home"));
            MainWindowWithMenu(w, QStringLiteral("File"), QStringLiteral("main-file-menu"));
            MainWindowWithMenu(w, QStringLiteral("Options"), QStringLiteral("main-options-menu"),
                               QStringLiteral("Default values"));
        }
        w.hide();
        if (doubled) {
            Statistics(dir.path(), QStringLiteral("statistics-2x-1920x1080"));
            // The lists and their editors too, as a high-density screen shows them.
            suffix = QStringLiteral("-2x");
            Lists(session);
            PcbsLists(session);
            BoardEditors(session);
            ImportPreview(session, dir.path());
            Labels(session, dir.path());
            History(session);
        } else if (small) {
            SmallScreen(session);
        } else {
            Lists(session);
            Boards(session);
            ImportPreview(session, dir.path());
            SheetPage(session, dir.path());
            Labels(session, dir.path());
            ListPage(session, dir.path());
            Statistics(dir.path(), QStringLiteral("statistics"));
            History(session);
        }
    }
    kit::SetUiSeam(nullptr);
    // The scale is read when the application starts: the small screen needs a run of its own.
    if (!small && !doubled &&
        (QProcess::execute(QCoreApplication::applicationFilePath(), {outDir, QStringLiteral("--small-screen")}) != 0 ||
         QProcess::execute(QCoreApplication::applicationFilePath(), {outDir, QStringLiteral("--scale-2")}) != 0))
        return 1;
    return 0;
}
