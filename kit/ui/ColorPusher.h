#pragma once

#include "kit/sql/DataCtrl.h"

#include <QAbstractButton>

namespace kit {

// A colour chooser that fills its rectangle with its colour. Its value is the colour as an
// integer (red + 256 * green + 65536 * blue), -1 for no colour, which it draws as the words
// "No colour" on the normal background; a null value counts as no colour, and is given back as
// null until the user chooses a colour, so that a value nobody touched is written back as it was
// read. A click (or Space)
// runs the "Colour" window, in which the user picks a colour or "No colour"; a change of the
// value emits colorChosen().
class ColorPusher : public QAbstractButton, public DataCtrl {
    Q_OBJECT
public:
    explicit ColorPusher(QWidget* parent = nullptr);

    int GetColor() const { return color_; }
    void SetColor(int color);
    Value GetData() const override { return null_ ? Value() : Value(color_); }
    void SetData(const Value& v) override;

    // Runs the chooser; true when the user changed the colour (colorChosen() has then been emitted).
    bool Choose();

signals:
    void colorChosen();

protected:
    void paintEvent(QPaintEvent* event) override;
    QSize sizeHint() const override;

private:
    int color_ = -1;
    bool null_ = false;
};

} // namespace kit
