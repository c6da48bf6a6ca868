/*
 * Paints a button in its colour and lets the user change that colour in a window. A click leads to
 * Choose(), which runs the window through Exec(), compares the result with the current colour and,
 * if it differs, stores it, calls WhenChanged and then emits colorChosen(). Colours set by the
 * program through SetColor() or SetData() announce nothing. A separate null flag lets "no colour"
 * be told from a value that was null.
 */
#include "kit/ui/ColorPusher.h"

#include "kit/ui/Colors.h"
#include "kit/ui/Seam.h"
#include "kit/ui/TextKeys.h"

#include <QColorDialog>
#include <QDialog>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>
#include <QVBoxLayout>

namespace kit {

namespace {

// The "Colour" window: Qt's colour picker embedded as a plain widget, so that it runs through
// kit::Exec() like every other window, with "No colour", OK and Cancel.
class ColorChooser : public QDialog {
public:
    explicit ColorChooser(int color) {
        setWindowTitle(kit::ColorPusher::tr("Colour"));
        picker.setObjectName(QStringLiteral("colors"));
        picker.setAccessibleName(kit::ColorPusher::tr("Colour"));
        picker.setWindowFlags(Qt::Widget);
        picker.setOptions(QColorDialog::NoButtons | QColorDialog::DontUseNativeDialog);
        // With no colour set the picker starts on white, so OK without a pick gives white
        // (16777215), not -1.
        picker.setCurrentColor(IsColor(color) ? ToQColor(color) : QColor(Qt::white));
        // The picker is a dialog of its own: it would hide itself on Escape and click its own
        // buttons on Enter. Those keys belong to this window.
        picker.installEventFilter(&keys);
        keys.window = this;
        SetUpButtons();
        auto* bottom = new QHBoxLayout;
        bottom->addWidget(&noColor);
        bottom->addStretch();
        bottom->addWidget(&ok);
        bottom->addWidget(&cancel);
        auto* frame = new QVBoxLayout(this);
        frame->addWidget(&picker);
        frame->addLayout(bottom);
    }

    // Meaningful only after the window was accepted; on Cancel, Choose() does not ask for it.
    int Result() const { return noColorChosen ? -1 : FromQColor(picker.currentColor()); }

private:
    // Key presses that the picker's inner widgets leave unused climb to the picker, where this
    // filter sees them first. Escape and both Enter keys go on to the window as a copy, and
    // returning true keeps them from the picker.
    struct KeyFilter : QObject {
        QDialog* window = nullptr;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() != QEvent::KeyPress)
                return false;
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key != Qt::Key_Escape && key != Qt::Key_Return && key != Qt::Key_Enter)
                return false;
            QKeyEvent copy(QEvent::KeyPress, key, static_cast<QKeyEvent*>(event)->modifiers());
            QCoreApplication::sendEvent(window, &copy);
            return true;
        }
    };

    void SetUpButtons() {
        noColor.setText(kit::ColorPusher::tr("No colour"));
        noColor.setObjectName(QStringLiteral("BTN_NoColor"));
        ok.setText(kit::ColorPusher::tr("OK"));
        ok.setObjectName(QStringLiteral("ok"));
        cancel.setText(kit::ColorPusher::tr("Cancel"));
        cancel.setObjectName(QStringLiteral("cancel"));
        ok.setDefault(true); // a focused button takes Enter itself, as in every dialog
        KeepDialogKeys(*this);
        connect(&ok, &QAbstractButton::clicked, this, &QDialog::accept);
        connect(&cancel, &QAbstractButton::clicked, this, &QDialog::reject);
        connect(&noColor, &QAbstractButton::clicked, this, [this] {
            // Set before accept(), since Result() must then ignore the colour still selected in
            // the picker.
            noColorChosen = true;
            accept();
        });
    }

    KeyFilter keys; // outlives the picker it watches
    // As members, these widgets are destroyed before the base class deletes its remaining
    // children. Each leaves the child list by then, so none is deleted twice.
    QColorDialog picker;
    QPushButton noColor;
    QPushButton ok;
    QPushButton cancel;
    bool noColorChosen = false;
};

// 255 is pure red and gives "#ff0000".
QString Describe(int color) {
    return IsColor(color) ? ToQColor(color).name() : ColorPusher::tr("No colour");
}

} // namespace

ColorPusher::ColorPusher(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setText(Describe(color_));
    connect(this, &QAbstractButton::clicked, this, [this] { Choose(); });
}

// Numbers outside 0 to 0xFFFFFF are stored as -1. The null flag is cleared, so GetData() then
// returns a number.
void ColorPusher::SetColor(int color) {
    null_ = false;
    color_ = IsColor(color) ? color : -1;
    setText(Describe(color_)); // what a screen reader reads
    update();
}

void ColorPusher::SetData(const Value& v) {
    SetColor(v.IsNull() ? -1 : v.ToInt(-1));
    // Must follow SetColor(), which clears the flag.
    null_ = v.IsNull();
}

bool ColorPusher::Choose() {
    ColorChooser chooser(color_);
    if (Exec(chooser) != QDialog::Accepted)
        return false;
    const int chosen = chooser.Result();
    // Choosing "No colour" for a null value ends here too, as both are -1, so the value stays
    // null.
    if (chosen == color_)
        return false;
    SetColor(chosen);
    // Called before the signal so that a grid cell's value is already in the model when the slots
    // of colorChosen() run.
    if (WhenChanged)
        WhenChanged();
    emit colorChosen();
    return true;
}

void ColorPusher::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (IsColor(color_)) {
        p.fillRect(rect(), ToQColor(color_));
    } else {
        p.fillRect(rect(), palette().base());
        p.setPen(palette().color(QPalette::Disabled, QPalette::Text));
        p.drawText(rect().adjusted(3, 0, -3, 0), Qt::AlignCenter, text());
    }
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = rect().adjusted(1, 1, -1, -1);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &p, this);
    }
}

QSize ColorPusher::sizeHint() const {
    // Wide enough for the words drawn when there is no colour, with 4 pixels to spare on each
    // side.
    return QSize(fontMetrics().horizontalAdvance(tr("No colour")) + 8,
                 fontMetrics().height() + 4);
}

} // namespace kit
