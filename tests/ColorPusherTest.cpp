/*
 * Drives the colour button by mouse, keyboard and direct calls, and compares its stored value, its
 * caption, a drawn pixel and the number of colorChosen signals. A colour is stored as red + 256 *
 * green + 65536 * blue, and -1 stands for none. Each test scripts the "Colour" window before
 * triggering it, because the choice is over by the time the click, key press or Choose() returns.
 */
#include "kit/ui/ColorPusher.h"
#include "kit/ui/Colors.h"
#include "tests/support/ScriptedUi.h"

#include <QColorDialog>
#include <QDialog>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QAbstractButton& ButtonOf(QDialog& w, const char* name) {
    auto* b = w.findChild<QAbstractButton*>(QString::fromLatin1(name));
    EXPECT_NE(b, nullptr) << name;
    return *b;
}

QColorDialog& PickerOf(QDialog& w) {
    return *w.findChild<QColorDialog*>(QStringLiteral("colors"));
}

class ColorPusherTest : public ::testing::Test {
protected:
    void SetUp() override {
        pusher.resize(80, 20);
        // Set before the signal is connected, so the starting green can't add to the count.
        pusher.SetColor(0x008000);
        QObject::connect(&pusher, &kit::ColorPusher::colorChosen, [this] { ++actions; });
    }
    // Grabbing paints the button without showing it; (40, 10) is the middle of its 80 by 20
    // pixels.
    QColor Shown() { return pusher.grab().toImage().pixelColor(40, 10); }

    kit::ColorPusher pusher;
    int actions = 0;
};

TEST_F(ColorPusherTest, ClickChoosesAColourAndTellsOnce) {
    ScriptedUi ui;
    ui.OnWindow("Colour", [](QDialog& w) {
        EXPECT_EQ(PickerOf(w).currentColor(), QColor(0, 128, 0)); // opens on the current colour
        PickerOf(w).setCurrentColor(QColor(1, 2, 3));
        ButtonOf(w, "ok").click();
    });
    QTest::mouseClick(&pusher, Qt::LeftButton);
    // 1 + 512 + 196608 = 197121, or 0x030201: red is the lowest byte, while the caption below puts
    // red first.
    EXPECT_EQ(pusher.GetData(), kit::Value(1 + 2 * 256 + 3 * 65536));
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(Shown(), QColor(1, 2, 3));
    EXPECT_EQ(pusher.text(), "#010203");
}

TEST_F(ColorPusherTest, NoColourIsMinusOneAndDrawnAsSuch) {
    ScriptedUi ui;
    ui.OnWindow("Colour", [](QDialog& w) { ButtonOf(w, "BTN_NoColor").click(); });
    QTest::keyClick(&pusher, Qt::Key_Space);
    EXPECT_EQ(pusher.GetData(), kit::Value(-1));
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(pusher.text(), "No colour");
    EXPECT_NE(Shown(), QColor(0, 128, 0));

    ui.OnWindow("Colour", [](QDialog& w) {
        // With no colour stored, the picker opens on white.
        EXPECT_EQ(PickerOf(w).currentColor(), QColor(Qt::white));
        ButtonOf(w, "BTN_NoColor").click(); // no colour again: no change
    });
    // False means nothing changed, so the count stays at 1 from the first choice.
    EXPECT_FALSE(pusher.Choose());
    EXPECT_EQ(actions, 1);
}

TEST_F(ColorPusherTest, CancelEscapeCloseOrTheSameColourChangeNothing) {
    // All four run on the same button, so a change made by one would still show in the checks
    // after the loop. The last confirms the colour the picker opened with.
    const std::vector<std::function<void(QDialog&)>> endings = {
        [](QDialog& w) { ButtonOf(w, "cancel").click(); },
        // Escape typed inside the picker still ends the window, not just the picker.
        [](QDialog& w) {
            // Red is picked first, so an Escape taken as a confirmation would alter the stored
            // green.
            PickerOf(w).setCurrentColor(Qt::red);
            QTest::keyClick(w.findChild<QSpinBox*>(), Qt::Key_Escape);
            EXPECT_TRUE(Ended(w));
            EXPECT_EQ(w.result(), QDialog::Rejected);
            // The picker is a dialog itself and would by default hide on Escape, leaving an empty
            // window.
            EXPECT_FALSE(PickerOf(w).isHidden());
        },
        [](QDialog& w) { w.close(); },
        [](QDialog& w) { ButtonOf(w, "ok").click(); },
    };
    ScriptedUi ui;
    for (const auto& end : endings) {
        ui.OnWindow("Colour", [&end](QDialog& w) {
            w.show(); // a dialog answers keys and its close box while on the screen
            end(w);
        });
        EXPECT_FALSE(pusher.Choose());
    }
    EXPECT_EQ(pusher.GetData(), kit::Value(0x008000));
    EXPECT_EQ(actions, 0);
}

TEST_F(ColorPusherTest, EnterInsideThePickerConfirms) {
    ScriptedUi ui;
    ui.OnWindow("Colour", [](QDialog& w) {
        w.show();
        PickerOf(w).setCurrentColor(Qt::blue);
        QTest::keyClick(w.findChild<QSpinBox*>(), Qt::Key_Return);
        EXPECT_TRUE(Ended(w));
        EXPECT_EQ(w.result(), QDialog::Accepted);
    });
    EXPECT_TRUE(pusher.Choose());
    // Pure blue fills the highest byte, so it is 0xFF0000 here and not 0x0000FF.
    EXPECT_EQ(pusher.GetColor(), 0xFF0000);
}

TEST_F(ColorPusherTest, ValuesOutsideTheColourRangeAreNoColour) {
    // 0x1000000 is one above the highest colour, 0xFFFFFF; every value outside the range comes
    // back as -1, even -5.
    for (const kit::Value& v : {kit::Value(-1), kit::Value(-5), kit::Value(0x1000000)}) {
        pusher.SetData(v);
        EXPECT_EQ(pusher.GetData(), kit::Value(-1));
    }
    // Null is no colour too, and is given back as it came, to be written back as it was read.
    pusher.SetData(kit::Value());
    // GetColor() can't tell null from -1; only GetData() keeps the difference.
    EXPECT_EQ(pusher.GetColor(), -1);
    EXPECT_EQ(pusher.text(), "No colour");
    EXPECT_TRUE(pusher.GetData().IsNull());
    // Both ends of the range are real colours: 0 is black, not "none", and 16777215 is 0xFFFFFF,
    // white.
    pusher.SetData(0);
    EXPECT_EQ(Shown(), QColor(Qt::black));
    pusher.SetData(16777215);
    EXPECT_EQ(Shown(), QColor(Qt::white));
}

} // namespace
