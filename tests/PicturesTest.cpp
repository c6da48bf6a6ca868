/*
 * Drives the board, entry, list and viewer windows against a database and checks what ends up in
 * PCB_PICTURE, in the picture strip and on disk. Helpers draw images in code and encode them, so a
 * stored or saved picture can be compared with its exact source bytes. Adding goes on after the
 * click that starts it has returned, so a test calls FinishAdding before it reads the rows.
 * ScriptedUi plays the user: an answer, a file choice or a window handler is queued before the
 * click or key that needs it, because the window opens inside that call. Each test starts with two
 * boards, added in SetUp.
 */
#include "boards/ActionDlg.h"
#include "boards/PcbDlg.h"
#include "boards/PcbsDlg.h"
#include "db/Restore.h"
#include "db/Schema.h"
#include "forms/MyImages.h"
#include "pictures/CameraMark.h"
#include "pictures/PictureCanvas.h"
#include "pictures/PictureFile.h"
#include "pictures/PictureModel.h"
#include "pictures/PictureStrip.h"
#include "pictures/PictureViewer.h"
#include "tests/support/BoardsFixture.h"
#include "tests/support/ScriptedUi.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <QWheelEvent>
#include <sqlite3.h>

using Table = std::vector<std::vector<kit::Value>>;

namespace {

// A picture with something on it, so that a thumbnail made from the wrong part would show.
QImage Drawn(int width, int height, bool alpha = false) {
    // The format decides whether an encoder sees an alpha channel at all: RGB32 has none, so only
    // pictures asked for with alpha can test that transparency survives.
    QImage image(width, height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    // Red grows to the right and green downwards, so a crop, a turn or a mirror image changes the
    // colours. With alpha, opacity runs along the diagonal and starts again at 0 after 255.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgba(x * 255 / width, y * 255 / height, 128, alpha ? (x + y) % 256 : 255));
    return image;
}

// Encodes in memory. For JPEG the turn is written as orientation metadata and the pixels stay as
// they are: a 640 × 480 image with Rotate90 is still stored 640 × 480 but is meant to be shown 480
// × 640.
QByteArray Encoded(const QImage& image, const char* format,
                   QImageIOHandler::Transformations turn = QImageIOHandler::TransformationNone) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setTransformation(turn);
    EXPECT_TRUE(writer.write(image)) << format;
    return bytes;
}

// A file that can't be opened gives an empty array, so comparing the result with a real picture
// fails the test, just as wrong content would.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Takes the size from the header without decoding, and without applying an orientation mark. A
// thumbnail that measures upright here therefore has upright pixels and doesn't lean on metadata.
QSize SizeOf(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer).size();
}

} // namespace

class PicturesTest : public BoardsFixture {
protected:
    // The base set-up has to come first: AddBoard writes to the database and uses the games and
    // the shelf that the fixture provides.
    void SetUp() override {
        BoardsFixture::SetUp();
        board = AddBoard(gradius, Type("Original"), State("Dead"), shelf, "G1");
        other = AddBoard(strider, Type("Original"), State("Dead"), shelf, "S1");
    }

    // Returns the full path, ready for a file choice. The file is closed when f goes out of scope,
    // so the bytes are flushed before anyone opens the path.
    QString Write(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    // Adds the files through "Add pictures…" and waits until they are stored.
    static void AddThroughDialog(ScriptedUi& ui, PictureStrip& strip, const QStringList& paths) {
        // The choice must be queued before the click, since the click is what asks for files.
        ui.ChooseFiles("Add pictures", paths);
        strip.AddButton().click();
        strip.FinishAdding();
    }

    // A picture row written directly, with a thumbnail as the strip would make it.
    int64_t AddPicture(int64_t pcb, int64_t entry, const QString& caption = {}) {
        // The same bytes serve as IMAGE and THUMB: 40 × 30 is below the thumbnail limit, and a
        // picture that small is not enlarged. An entry of 0 becomes NULL in PCB_ACTION_ID, which
        // marks a picture of the board itself.
        const QByteArray image = Encoded(Drawn(40, 30), "png");
        EXPECT_TRUE(Exec(
            "insert into PCB_PICTURE(PCB_ID, PCB_ACTION_ID, ADDED, CAPTION, IMAGE, THUMB, WIDTH, "
            "HEIGHT) values(?, ?, '2024-01-02 03:04:05', ?, ?, ?, 40, 30)",
            {pcb, entry ? kit::Value(entry) : kit::Value(), caption, kit::Value(image), kit::Value(image)}))
            << session.GetLastError().toStdString();
        return session.GetInsertedId();
    }

    // The condition is pasted into the SQL as it stands; the default "1" is true for each row and
    // so counts the whole table.
    int Count(const QString& where = "1") {
        return Scalar("select count(*) from PCB_PICTURE where " + where).ToInt();
    }

    // Row IDs in PCB. Pictures are mostly added to the first; the second is there to show that
    // removing a board leaves another board's pictures alone.
    int64_t board = 0, other = 0;
};

// Follows three formats the whole way: chosen in the dialog, stored, shown in the viewer, saved to
// disk and loaded by a second editor.
TEST_F(PicturesTest, AddedPicturesAreStoredByteForByteAndSavedBackTheSame) {
    // A photo turned by its camera's orientation mark, a PNG with transparency, a small WebP.
    const QByteArray jpeg = Encoded(Drawn(640, 480), "jpeg", QImageIOHandler::TransformationRotate90);
    const QByteArray png = Encoded(Drawn(300, 100, true), "png");
    const QByteArray webp = Encoded(Drawn(200, 150), "webp");
    const QStringList paths = {Write("photo.jpg", jpeg), Write("chip.png", png), Write("label.webp", webp)};

    PcbDlg dlg(session);
    ASSERT_TRUE(dlg.PrepareExisting(board));
    PictureStrip& strip = dlg.Pictures();
    EXPECT_TRUE(strip.isEnabled());
    ScriptedUi ui;
    ui.ChooseFiles("Add pictures", paths);
    strip.AddButton().click();
    // More than one: the progress shows until they are stored.
    EXPECT_TRUE(strip.IsAdding());
    // The dialog has not been shown yet, so isVisible() would be false whatever the strip did.
    // isVisibleTo asks whether the bar would show if the strip did.
    EXPECT_TRUE(strip.Progress().isVisibleTo(&strip));
    strip.FinishAdding();
    EXPECT_FALSE(strip.Progress().isVisibleTo(&strip));
    EXPECT_EQ(strip.Model().Count(), 3);

    const Table rows = Rows("select PCB_ID, PCB_ACTION_ID, CAPTION, IMAGE, WIDTH, HEIGHT, THUMB, ADDED "
                            "from PCB_PICTURE order by ID");
    ASSERT_EQ(rows.size(), 3u);
    // In the order the files were chosen, which the rows ordered by ID must match.
    const QByteArray originals[] = {jpeg, png, webp};
    // Width and height are stored as the picture is seen, so the turned 640 × 480 photo counts as
    // 480 × 640.
    const QSize shown[] = {{480, 640}, {300, 100}, {200, 150}};
    // The longer side is brought down to 256. 480 × 640 scales by 256/640 to 192 × 256, and 300 ×
    // 100 by 256/300 to 256 × 85 (85.3 rounded); 200 × 150 already fits and keeps its size.
    const QSize thumbs[] = {{192, 256}, {256, 85}, {200, 150}}; // never enlarged
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(rows[i][0], kit::Value(board));
        // No entry and no caption must be stored as NULL, since NULL in PCB_ACTION_ID is what
        // tells a board's own picture from an entry's.
        EXPECT_TRUE(rows[i][1].IsNull());
        EXPECT_TRUE(rows[i][2].IsNull());
        // Compared inside EXPECT_TRUE, so a mismatch reports the index and not the bytes of a
        // whole picture.
        EXPECT_TRUE(rows[i][3].ToBytes() == originals[i]) << i;
        EXPECT_EQ(QSize(rows[i][4].ToInt(), rows[i][5].ToInt()), shown[i]) << i;
        EXPECT_EQ(SizeOf(rows[i][6].ToBytes()), thumbs[i]) << i;
        EXPECT_EQ(rows[i][7].GetKind(), kit::Value::Kind::DateTime);
        // ADDED is the time of storing; a minute either way leaves room for a slow machine.
        EXPECT_LE(std::abs(rows[i][7].ToDateTime().secsTo(QDateTime::currentDateTime())), 60);
    }
    // The transparent PNG keeps its transparency in the thumbnail.
    EXPECT_TRUE(QImage::fromData(rows[1][6].ToBytes()).hasAlphaChannel());

    // The viewer shows the second, goes on to the third, and writes the bytes as they were given.
    dlg.show();
    const QString saved = dir.filePath("saved.webp");
    // Only registered here. It runs when the double click below opens the viewer, and it must
    // close the window at its end for that click to return.
    ui.OnWindow("Picture", [&](QDialog& w) {
        auto& viewer = static_cast<PictureViewer&>(w);
        EXPECT_EQ(viewer.Index(), 1);
        EXPECT_EQ(viewer.Canvas().Image().size(), QSize(300, 100));
        // Fitted, zoomed with + and the wheel, fitted again with 0.
        PictureCanvas& canvas = viewer.Canvas();
        EXPECT_TRUE(canvas.IsFitted());
        // The fitted scale depends on the window's size, so the steps that follow are checked
        // relative to it and not as fixed numbers.
        const double fitted = canvas.Scale();
        QTest::keyClick(&canvas, Qt::Key_Plus);
        EXPECT_DOUBLE_EQ(canvas.Scale(), fitted * 1.25);
        // A wheel notch is 120 units, so -240 is two notches away from the picture. Each divides
        // the scale by 1.25: from fitted × 1.25 the two lead to fitted / 1.25.
        QWheelEvent away(QPointF(10, 10), canvas.mapToGlobal(QPointF(10, 10)), {}, {0, -240}, Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&canvas, &away);
        EXPECT_DOUBLE_EQ(canvas.Scale(), fitted * 1.25 / 1.25 / 1.25);
        QTest::keyClick(&canvas, Qt::Key_0);
        EXPECT_TRUE(canvas.IsFitted());
        QTest::keyClick(&viewer.Canvas(), Qt::Key_Right);
        EXPECT_EQ(viewer.Index(), 2);
        QTest::keyClick(&viewer.Canvas(), Qt::Key_Right); // the last stays
        EXPECT_EQ(viewer.Index(), 2);
        ui.ChooseFile("Save picture", saved);
        viewer.SaveButton().click();
        // The name offered is built from the position, index 2 plus 1, as the picture has no
        // caption, and its ending follows the format of the stored bytes.
        EXPECT_TRUE(ui.FileRequests().back().path.endsWith("/Picture 3.webp"));
        QTest::keyClick(&viewer.Canvas(), Qt::Key_Left);
        EXPECT_EQ(viewer.Index(), 1);
        viewer.CloseButton().click();
    });
    // As a system sends it: a click, then the second press as a double click.
    const QPoint second = strip.View().visualRect(strip.Model().index(1)).center();
    // The view is laid out once the dialog is shown, which is what makes the rectangle of the
    // second thumbnail usable as a place to click.
    QTest::mouseClick(strip.View().viewport(), Qt::LeftButton, {}, second);
    QTest::mouseDClick(strip.View().viewport(), Qt::LeftButton, {}, second);
    // The viewer opened on the second picture but had moved to the third when it saved, so the
    // file must hold the WebP. Had the viewer never opened, the file would be missing and this
    // would fail too.
    EXPECT_TRUE(ReadAll(saved) == webp);

    // Opened again, the editor shows them from the file.
    PcbDlg again(session);
    // A new dialog has nothing left over from adding, so its count and the turned width of 480 can
    // only come from the database.
    ASSERT_TRUE(again.PrepareExisting(board));
    EXPECT_EQ(again.Pictures().Model().Count(), 3);
    EXPECT_EQ(again.Pictures().Model().At(0).width, 480);
}

// Good files stand before and after the bad ones in a single choice, which shows that a refusal
// neither stops the rest nor undoes what was stored.
TEST_F(PicturesTest, BadInputIsToldAndNothingIsStoredForItTheOthersAre) {
    const QByteArray jpeg = Encoded(Drawn(800, 600), "jpeg");
    const QByteArray png = Encoded(Drawn(64, 48), "png");
    // One bit per pixel keeps this at about 12.5 MB in memory. The encoded file is far below the
    // limit on file size, so the limit on pixels is the one that has to refuse it.
    QImage huge(10000, 10000, QImage::Format_Mono); // a real 100-megapixel PNG, small on disk
    huge.fill(0);
    const QString tooBig = dir.filePath("scan.jpg");
    {
        // The block closes the file before it is added. It begins with real JPEG bytes, so it is
        // refused for its 200 MB and not for being some other kind of file.
        QFile f(tooBig);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(jpeg.left(64));
        ASSERT_TRUE(f.resize(200LL * 1024 * 1024)); // sparse: nothing of it is written
    }
    // Must exist while the list of files is made; it is removed just before the click.
    const QString vanished = Write("gone.png", png);
    struct Case {
        QString path;
        QString told;
    };
    // Each entry pairs a file with the exact line the user reads about it. The two cut files
    // differ on purpose: a short JPEG is recognised by its markers, while the PNG, which loses its
    // 12-byte end chunk and the 8 bytes before it, fails in decoding.
    const std::vector<Case> bad = {
        {Write("notes.jpg", "Just some notes about the board.\n"),
         "notes.jpg: it is not a JPEG, PNG or WebP picture."},
        {Write("cut.jpg", jpeg.left(jpeg.size() / 2)),
         "cut.jpg: the picture is incomplete: the file ends before the picture does."},
        {Write("cut.png", png.left(png.size() - 20)),
         "cut.png: the picture is damaged and could not be read."},
        {Write("huge.png", Encoded(huge, "png")), "huge.png: the picture is too large (10000 × 10000 pixels; "
                                                  "pictures of up to 64 megapixels are taken)."},
        {tooBig, "scan.jpg: the file is too large (200 MB; pictures of up to 100 MB are taken)."},
        {vanished, "gone.png: the file could not be read (No such file or directory)."},
        {Write("empty.png", {}), "empty.png: the file is empty."},
        {dir.filePath("folder.jpg"), "folder.jpg: it is not a file that can be read as a picture."},
    };
    // A directory whose name ends like a picture's: the name alone must not get it as far as being
    // read.
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.jpg"));
    // The largest picture taken: 64 megapixels is more than Qt decodes unless told.
    QImage largest(8000, 8000, QImage::Format_RGB32);
    // 8000 × 8000 is exactly 64 million pixels, so this also checks that the limit itself is still
    // allowed.
    largest.fill(qRgb(40, 90, 160));
    const QByteArray largestPng = Encoded(largest, "png");
    // Frees the 256 MB of pixels (4 bytes each) before the strip decodes the same picture again;
    // from here on only the encoded bytes are needed.
    largest = {};
    QStringList chosen = {Write("good.jpg", jpeg)};
    QStringList told;
    // Keeps paths and messages in the same order, because the refusals are expected in the order
    // the files were chosen.
    for (const Case& c : bad) {
        chosen << c.path;
        told << c.told;
    }
    chosen << Write("good.png", png) << Write("largest.png", largestPng);

    PcbDlg dlg(session);
    ASSERT_TRUE(dlg.PrepareExisting(board));
    ScriptedUi ui;
    // One file was there when it was chosen and is gone when it is read.
    ui.ChooseFiles("Add pictures", chosen);
    QFile::remove(vanished);
    // All refusals arrive together in one message, a line per file, so a single answer covers the
    // eight of them.
    ui.Answer("These pictures were not added:\n\n" + told.join('\n'), "OK");
    dlg.Pictures().AddButton().click();
    dlg.Pictures().FinishAdding();

    const Table stored = Rows("select IMAGE, WIDTH, HEIGHT from PCB_PICTURE order by ID");
    // Three of eleven files remain, in the order chosen: good.jpg, good.png and largest.png.
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_TRUE(stored[0][0].ToBytes() == jpeg);
    EXPECT_TRUE(stored[1][0].ToBytes() == png);
    EXPECT_TRUE(stored[2][0].ToBytes() == largestPng);
    EXPECT_EQ(stored[2][1], kit::Value(8000));
    EXPECT_EQ(stored[2][2], kit::Value(8000));
    EXPECT_EQ(dlg.Pictures().Model().Count(), 3);
    // The viewer decodes it whole.
    EXPECT_EQ(PictureFile::Decode(largestPng).size(), QSize(8000, 8000));
}

// The decoder takes a JPEG cut short for a whole one; the markers tell. Data after the end
// marker (a phone's trailer) is the camera's business.
TEST_F(PicturesTest, JpegCompletenessComesFromItsMarkers) {
    const QByteArray jpeg = Encoded(Drawn(320, 240), "jpeg");
    // A progressive JPEG holds several scans, so the end of an early scan must not be taken for
    // the end of the picture.
    QByteArray progressive;
    {
        QBuffer buffer(&progressive);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setProgressiveScanWrite(true);
        ASSERT_TRUE(writer.write(Drawn(320, 240)));
    }
    // The trailer contains FF D8, the marker that starts a JPEG: once the end marker has been
    // found, what follows must not count. The last case drops just two bytes, the end marker FF D9
    // itself, and leaves the picture data whole.
    const std::vector<std::pair<const char*, std::pair<QByteArray, bool>>> cases = {
        {"whole", {jpeg, true}},
        {"whole, progressive", {progressive, true}},
        {"with a trailer", {jpeg + QByteArray("MotionPhoto\xFF\xD8 trailing data"), true}},
        {"cut in the scan", {jpeg.left(jpeg.size() - 100), false}},
        {"cut in a progressive scan", {progressive.left(progressive.size() * 2 / 3), false}},
        {"cut in the headers", {jpeg.left(30), false}},
        {"end marker missing", {jpeg.left(jpeg.size() - 2), false}},
    };
    for (const auto& [name, c] : cases)
        EXPECT_EQ(PictureFile::IsCompleteJpeg(c.first), c.second) << name;
}

TEST_F(PicturesTest, PastedAndDroppedPicturesAreStored) {
    ScriptedUi ui;
    PcbDlg dlg(session);
    ASSERT_TRUE(dlg.PrepareExisting(board));
    PictureStrip& strip = dlg.Pictures();

    // A picture copied from another program: its own bytes are kept.
    const QByteArray png = Encoded(Drawn(50, 40), "png");
    // The clipboard takes ownership of the data, so it is made with new and not deleted here.
    auto* copied = new QMimeData;
    copied->setData("image/png", png);
    QApplication::clipboard()->setMimeData(copied);
    strip.Paste();
    // Waiting after each source keeps the IDs in the order in which the pictures are checked
    // below.
    strip.FinishAdding();

    // Only an image (a screenshot): stored as a PNG of it.
    const QImage screenshot = Drawn(30, 20);
    QApplication::clipboard()->setImage(screenshot);
    strip.Paste();
    strip.FinishAdding();

    // Files dropped on the strip.
    const QByteArray jpeg = Encoded(Drawn(90, 60), "jpeg");
    // The drag events only point at this object, so it has to outlive both of them; unlike the
    // clipboard's data it stays owned by the test.
    QMimeData dropped;
    dropped.setUrls({QUrl::fromLocalFile(Write("dropped.jpg", jpeg))});
    // Sent straight to the strip, past the system's drag handling. Normally a drop follows only an
    // accepted enter, hence the check in between.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&strip, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&strip, &drop);
    strip.FinishAdding();

    const Table stored = Rows("select IMAGE, WIDTH, HEIGHT from PCB_PICTURE order by ID");
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_TRUE(stored[0][0].ToBytes() == png);
    // A screenshot comes without encoded bytes to keep, so the pixels are compared. Images of
    // different formats are unequal even with the same pixels, hence the conversion to the format
    // Drawn uses.
    EXPECT_EQ(QImage::fromData(stored[1][0].ToBytes(), "PNG").convertToFormat(QImage::Format_RGB32),
              screenshot);
    EXPECT_TRUE(stored[2][0].ToBytes() == jpeg);

    // Nothing usable on the clipboard is said, not silently ignored.
    QApplication::clipboard()->setText("just text");
    ui.Answer("There is no picture on the clipboard.", "OK");
    strip.Paste();
    EXPECT_EQ(Count(), 3);
}

TEST_F(PicturesTest, CaptionIsEditedInPlaceAndAFailedWriteKeepsTheOld) {
    const int64_t id = AddPicture(board, 0, "before");
    PcbDlg dlg(session);
    ASSERT_TRUE(dlg.PrepareExisting(board));
    QListView& view = dlg.Pictures().View();
    // Edits the first caption as a user would, through the editor the view places over the item. A
    // missing editor ends only this lambda, not the test.
    const auto typeCaption = [&](const QString& text) {
        view.setCurrentIndex(view.model()->index(0, 0));
        view.edit(view.currentIndex());
        auto* editor = qobject_cast<QLineEdit*>(view.indexWidget(view.currentIndex()));
        ASSERT_NE(editor, nullptr);
        // Typing then replaces the old caption instead of adding to it.
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents(); // the view commits an edit once the key is handled
    };
    // Spaces around the text are dropped before storing; those inside it stay.
    typeCaption("  U7 socket, pin 3 lifted ");
    EXPECT_EQ(Scalar("select CAPTION from PCB_PICTURE where ID = ?", {id}),
              kit::Value("U7 socket, pin 3 lifted"));
    EXPECT_EQ(view.model()->index(0, 0).data().toString(), "U7 socket, pin 3 lifted");

    // The dialog stays open while its session becomes read-only, so the next edit starts normally
    // and fails only when it is written.
    ReopenReadOnly();
    ScriptedUi ui;
    ui.AnswerContaining("The caption could not be changed.", "OK");
    typeCaption("lost");
    // The model must not run ahead of the database: after the failed write it still shows the
    // caption that is stored.
    EXPECT_EQ(view.model()->index(0, 0).data().toString(), "U7 socket, pin 3 lifted");
}

TEST_F(PicturesTest, RemovePictureAsksWithNoAsTheDefault) {
    AddPicture(board, 0, "first");
    const int64_t second = AddPicture(board, 0, "second");
    PcbDlg dlg(session);
    ASSERT_TRUE(dlg.PrepareExisting(board));
    PictureStrip& strip = dlg.Pictures();
    EXPECT_FALSE(strip.RemoveButton().isEnabled()); // nothing chosen yet
    // Choosing the second picture, not the first, shows that the removal follows the selection.
    strip.View().setCurrentIndex(strip.Model().index(1));
    ScriptedUi ui;
    ui.AnswerEnter("Remove picture ?"); // a stray Enter keeps the picture
    strip.RemoveButton().click();
    EXPECT_EQ(Count(), 2);
    ui.Answer("Remove picture ?", "No");
    strip.RemoveButton().click();
    EXPECT_EQ(Count(), 2);
    ui.Answer("Remove picture ?", "Yes");
    strip.RemoveButton().click();
    // Counted by ID, as a total of one would also be reached by deleting the wrong picture.
    EXPECT_EQ(Count(QString("ID = %1").arg(second)), 0);
    EXPECT_EQ(strip.Model().Count(), 1);
    EXPECT_EQ(strip.Model().At(0).caption, "first");
}

TEST_F(PicturesTest, EntriesHaveTheirOwnPicturesAndTheTreeMarksThem) {
    const int64_t analysis = AddEntry(board, 0, "2011-03-05 10:00:00", "No sound");
    AddEntry(board, 1, "2011-03-06 10:00:00", "Replaced amp", "1");
    AddPicture(board, 0, "the board");
    const QString photo = Write("amp.jpg", Encoded(Drawn(120, 90), "JPEG"));

    PcbDlg dlg(session);
    ASSERT_TRUE(dlg.PrepareExisting(board));
    RepairLogTree& tree = dlg.Tree();
    // Pixmaps have no comparison of their own, so their cache keys are compared. That works only
    // while MyImages hands out copies of one shared pixmap. Node 0 is the board; the entries
    // follow from 1.
    EXPECT_EQ(tree.GetImage(1).cacheKey(), MyImages::analysis().cacheKey());

    // A picture added in the entry editor stays even when the editor is cancelled, and the tree
    // marks the entry at once.
    ScriptedUi ui;
    // Runs while the entry editor is open. The file choice is queued from inside it, for the strip
    // of that editor.
    ui.OnWindow("Action", [&](QDialog& w) {
        auto& entry = static_cast<ActionDlg&>(w);
        EXPECT_EQ(entry.Pictures().Model().Count(), 0); // not the board's own
        AddThroughDialog(ui, entry.Pictures(), {photo});
        entry.cancel.click();
    });
    tree.SetCursor(2);
    ASSERT_TRUE(tree.ChooseMenuItem("Edit"));
    // AddEntry's second result was not kept; the two entries were inserted one right after the
    // other, so their IDs are consecutive.
    const int64_t action = analysis + 1;
    // An entry's picture carries the board's ID as well as its own entry's, so a query by board
    // alone would find both kinds.
    EXPECT_EQ(Count(QString("PCB_ACTION_ID = %1 and PCB_ID = %2").arg(action).arg(board)), 1);
    // Equal keys need CameraMark::On to return the same pixmap each time it is given the same
    // icon, not a freshly painted one.
    EXPECT_EQ(tree.GetImage(2).cacheKey(), CameraMark::On(MyImages::actionDone()).cacheKey());
    EXPECT_EQ(tree.GetImage(1).cacheKey(), MyImages::analysis().cacheKey());
    // Still only the board's own picture: the one added to the entry must not show up in the
    // board's strip.
    EXPECT_EQ(dlg.Pictures().Model().Count(), 1);

    // A new entry is not stored yet: its strip takes nothing, like a new board's.
    ActionDlg fresh(session, board, ActionDlg::Analysis, 0);
    EXPECT_FALSE(fresh.Pictures().isEnabled());
    PcbDlg newBoard(session);
    newBoard.PrepareNew();
    EXPECT_FALSE(newBoard.Pictures().isEnabled());
    // Calls Add directly, past the disabled controls, with a file that does exist. The strip
    // itself has to decline, as there is no stored row yet for a picture to belong to.
    newBoard.Pictures().Add({{"x.png", photo, {}, {}}});
    EXPECT_FALSE(newBoard.Pictures().IsAdding());
}

TEST_F(PicturesTest, RemovingABoardOrAnEntryTakesTheirPicturesOnly) {
    const int64_t kept = AddEntry(board, 0, "2011-03-05 10:00:00", "kept");
    const int64_t doomed = AddEntry(board, 0, "2011-03-06 10:00:00", "doomed");
    AddPicture(board, 0, "board");
    AddPicture(board, kept, "kept entry");
    AddPicture(board, doomed, "doomed entry");
    AddPicture(other, 0, "other board");
    {
        PcbDlg dlg(session);
        ASSERT_TRUE(dlg.PrepareExisting(board));
        ScriptedUi ui;
        ui.Answer("Delete entry ?", "Yes");
        // The board is node 0 and the entries follow by date, so 2 is the later one, "doomed".
        dlg.Tree().SetCursor(2);
        ASSERT_TRUE(dlg.Tree().ChooseMenuItem("Remove"));
    }
    // Removing the entry takes its picture alone; the board's own and the other entry's stay.
    EXPECT_EQ(Rows("select CAPTION from PCB_PICTURE order by ID"),
              (Table{{"board"}, {"kept entry"}, {"other board"}}));

    PcbsDlg list(session);
    list.SetCurrentBoard(board);
    ScriptedUi ui;
    ui.Answer("Delete PCB ?", "Yes");
    ASSERT_TRUE(list.ChooseMenuItem("Remove"));
    // Removing the board takes its own picture and that of its remaining entry.
    EXPECT_EQ(Rows("select CAPTION from PCB_PICTURE"), (Table{{"other board"}}));
}

// The pictures go first; when the delete after them fails, they come back with the rest.
TEST_F(PicturesTest, RemovalThatFailsAfterThePicturesKeepsThem) {
    const int64_t entry = AddEntry(board, 0, "2011-03-05 10:00:00", "entry");
    AddPicture(board, 0);
    AddPicture(board, entry);
    struct Case {
        const char* name;
        const char* trigger;
        std::function<void(ScriptedUi&)> remove;
    };
    // Each case confirms the removal and then acknowledges the error, which carries the trigger's
    // text "refused". The windows live only inside the lambda and are gone when the rows are
    // counted.
    const std::vector<Case> cases = {
        {"board", "before delete on PCB",
         [&](ScriptedUi& ui) {
             PcbsDlg list(session);
             list.SetCurrentBoard(board);
             ui.Answer("Delete PCB ?", "Yes");
             ui.AnswerContaining("refused", "OK");
             ASSERT_TRUE(list.ChooseMenuItem("Remove"));
         }},
        {"entry", "before delete on PCB_ACTION",
         [&](ScriptedUi& ui) {
             PcbDlg dlg(session);
             ASSERT_TRUE(dlg.PrepareExisting(board));
             ui.Answer("Delete entry ?", "Yes");
             ui.AnswerContaining("refused", "OK");
             dlg.Tree().SetCursor(1);
             ASSERT_TRUE(dlg.Tree().ChooseMenuItem("Remove"));
         }},
    };
    for (const Case& c : cases) {
        // raise(abort) undoes only the statement that failed and leaves earlier ones in the
        // transaction standing. The pictures deleted before it therefore return only if the
        // removal rolls back as a whole.
        ASSERT_TRUE(Exec(
            QString("create trigger refuse %1 begin select raise(abort, 'refused'); end").arg(c.trigger)));
        {
            ScriptedUi ui;
            c.remove(ui);
        }
        EXPECT_EQ(Count(), 2) << c.name;
        // The entry must be back as well, and the second case depends on it: both cases work on
        // the same rows.
        EXPECT_EQ(Scalar("select count(*) from PCB_ACTION"), kit::Value(1)) << c.name;
        // The next case creates a trigger of the same name, which would fail if this one were
        // still there.
        ASSERT_TRUE(Exec("drop trigger refuse"));
    }
}

// A file from before pictures that can't be upgraded, being read-only, simply has none.
TEST_F(PicturesTest, ReadOnlyFileWithoutPicturesOpensQuietly) {
    const int64_t entry = AddEntry(board, 0, "2011-03-05 10:00:00", "entry");
    // Has to happen while the file can still be written, so before it is reopened read-only.
    ASSERT_TRUE(Exec("drop table PCB_PICTURE"));
    ReopenReadOnly();
    ScriptedUi ui;
    PcbDlg dlg(session);
    ASSERT_TRUE(dlg.PrepareExisting(board));
    EXPECT_EQ(dlg.Pictures().Model().Count(), 0);
    // The board and its entry: the tree must still load when there is no table to take picture
    // marks from.
    EXPECT_EQ(dlg.Tree().GetNodeCount(), 2);
    ActionDlg entryDlg(session, entry);
    EXPECT_FALSE(entryDlg.PicturesReadError());
    // The absent table must not leave an error behind in the session, where later code could take
    // it for its own.
    EXPECT_FALSE(session.WasError());
}

// Pictures came after the nine tables: a backup from before them is still a collection.
TEST_F(PicturesTest, ACollectionFromBeforePicturesCanBeRestored) {
    const QString old = dir.filePath("old.db");
    {
        // Builds a current database and takes the picture table away again, which leaves the older
        // set of tables. The session ends with the block, before the file is examined.
        kit::Session s;
        ASSERT_TRUE(s.Open(old));
        UpgradeSchema(s);
        ASSERT_TRUE(Exec(s, "drop table PCB_PICTURE"));
    }
    EXPECT_EQ(RestoreProblem(old, Path()), "");
}

namespace {
int Traced(unsigned, void* log, void* statement, void*) {
    // The expanded text has the bound values written in, so the statement can be explained later
    // without binding anything. SQLite allocates it, and it must be released with sqlite3_free.
    char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(statement));
    static_cast<QStringList*>(log)->append(QString::fromUtf8(sql));
    sqlite3_free(sql);
    return 0;
}
} // namespace

// A column stored after a picture is reached only by walking the picture's pages: opening an
// editor must find everything it shows in the index, whatever the size of the pictures.
TEST_F(PicturesTest, EditorsReadThePictureTableThroughItsIndexAlone) {
    const int64_t entry = AddEntry(board, 0, "2011-03-05 10:00:00", "entry");
    AddPicture(board, 0);
    AddPicture(board, entry);
    QStringList statements;
    // From here each statement the session starts is appended to the list, which must therefore
    // outlive the tracing.
    sqlite3_trace_v2(session.Handle(), SQLITE_TRACE_STMT, Traced, &statements);
    {
        PcbDlg dlg(session);
        ASSERT_TRUE(dlg.PrepareExisting(board));
        ActionDlg entryDlg(session, entry);
        EXPECT_EQ(dlg.Pictures().Model().Count(), 1);
        EXPECT_EQ(entryDlg.Pictures().Model().Count(), 1);
    }
    // Tracing must stop before the loop below: Rows runs on the same session, and its own
    // statements would be appended to the list while it is being walked.
    sqlite3_trace_v2(session.Handle(), 0, nullptr, nullptr);
    int read = 0;
    for (const QString& statement : statements) {
        if (!statement.contains("PCB_PICTURE"))
            continue;
        ++read;
        // The last column of a query plan row is its description. Steps on other tables pass; one
        // that names PCB_PICTURE must say COVERING INDEX, meaning that SQLite answers from the
        // index without touching the table's rows.
        for (const auto& step : Rows("explain query plan " + statement)) {
            const QString detail = step.back().ToText();
            EXPECT_TRUE(!detail.contains("PCB_PICTURE") || detail.contains("COVERING INDEX"))
                << statement.toStdString() << ": " << detail.toStdString();
        }
    }
    // Without a minimum the test would pass even if no statement on the table had been recorded.
    EXPECT_GE(read, 3); // the board's strip, the entry's strip and the tree's marks
}

// The viewer keeps the keyboard: after "Save as…" (clicked, or Ctrl+S) the arrow keys still change
// the picture, sent as the keyboard sends them, to whatever has the focus; the zoom level is shown;
// the window opens at most of the screen.
TEST_F(PicturesTest, ViewerKeepsTheArrowKeysAfterSaveAs) {
    for (int i = 0; i < 4; ++i)
        AddPicture(board, 0, QString("Photo %1").arg(i + 1));
    const Table rows = Rows("select ID from PCB_PICTURE where PCB_ID = ? order by ID", {board});
    std::vector<PictureViewer::Item> items;
    // The size is read before the item is added, so the captions run from "Photo 1" to "Photo 4"
    // and match those stored.
    for (const auto& row : rows)
        items.push_back({row[0].ToInt64(), QString("Photo %1").arg(items.size() + 1), 40, 30});
    PictureViewer viewer(session, items, 0);
    const QSize screen = QApplication::primaryScreen()->availableGeometry().size();
    // Small screens lower the demand: at 800 × 600 it is 600 × 450, while at 1920 × 1080 it is
    // capped at 640 × 480.
    EXPECT_GE(viewer.width(), std::min(screen.width() * 3 / 4, 640));
    EXPECT_GE(viewer.height(), std::min(screen.height() * 3 / 4, 480));
    viewer.show();
    // The application reports a focus widget only for an active window, so the viewer is activated
    // and pending events are handled before focus is set and checked.
    QApplication::setActiveWindow(&viewer);
    QApplication::processEvents();
    viewer.Canvas().setFocus();
    ASSERT_EQ(QApplication::focusWidget(), &viewer.Canvas());
    EXPECT_EQ(viewer.ZoomLabel().text(), "Fitted, 100 %"); // a small picture is not blown up
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Plus);
    EXPECT_EQ(viewer.ZoomLabel().text(), "125 %");

    ScriptedUi ui;
    int expected = 0;
    // The first round saves picture 0 and moves to 1, the second saves picture 1 and moves to 2.
    // The number in the file name keeps the second check from reading the first round's file.
    for (bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "Ctrl+S" : "the button");
        ui.ChooseFile("Save picture", dir.filePath(QString("saved%1.png").arg(expected)));
        if (byKey)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        else
            QTest::mouseClick(&viewer.SaveButton(), Qt::LeftButton);
        // Nothing left in the script means the file choice was used, so the button or the shortcut
        // really did open the save dialog.
        EXPECT_FALSE(ui.Pending());
        EXPECT_TRUE(ReadAll(dir.filePath(QString("saved%1.png").arg(expected))) == viewer.Bytes());
        // Asked again after saving: if the focus had stayed on the button, the arrow key would go
        // there and the picture would not change.
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, Qt::Key_Right);
        EXPECT_EQ(viewer.Index(), ++expected); // the first Right, not the third
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    EXPECT_EQ(viewer.Index(), 1);
    // The caption line counts from 1, so index 1 reads "2 of 4".
    EXPECT_TRUE(viewer.Caption().text().startsWith("Photo 2 · 2 of 4"));
}
