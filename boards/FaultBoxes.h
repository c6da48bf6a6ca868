#pragma once

#include "kit/ui/Option.h"

#include <QScrollArea>
#include <cstdint>
#include <utility>
#include <vector>

class QGroupBox;
namespace kit {
class Session;
}

// The fault check boxes of a window: one column inside the "Fault(s)" frame, one box per fault,
// each a character cell plus 4 pixels high. However many faults there are, every box stays
// reachable: the column scrolls inside the frame instead of running off the window.
class FaultBoxes : public QScrollArea {
    Q_OBJECT
public:
    // Fills the inside of `frame`, following its size.
    explicit FaultBoxes(QGroupBox& frame);
    ~FaultBoxes() override;

    // Appends an unticked box captioned `label` for fault `id`; the column owns it.
    kit::Option& Add(int64_t id, const QString& label);
    // Appends one box per row of PCB_FAULT, in label order, the order in which the board editor
    // stores its entries; false when the read failed (the caller tells the user).
    bool AddEveryFault(kit::Session& session);
    int GetCount() const { return static_cast<int>(boxes_.size()); }
    int64_t IdAt(int i) const { return boxes_[i].first; }
    kit::Option& BoxAt(int i) const { return *boxes_[i].second; }
    // The box of fault `id`, or nullptr.
    kit::Option* Find(int64_t id) const;
    static int Step();
    // How much taller the column would have to be to show every box without scrolling.
    int Shortfall() const;

    // Wide enough for the longest name beside the scroll bar.
    QSize sizeHint() const override;

protected:
    // The arrow keys move between the boxes, in their order, and never out of the frame.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* column_;
    std::vector<std::pair<int64_t, kit::Option*>> boxes_;
};
