#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <cstdint>
#include <functional>

class QKeyEvent;
class QWidget;
namespace kit {
class Session;
}

// A board's label scanned into a window: a USB barcode scanner types the label's code
// (DUVO-PCB-<ID>) and Enter, faster than anyone types. Installed on a window, it watches the keys
// typed into any of its controls; the code then Enter opens that board at once, wherever the focus
// was, and the code does not stay in the field it was typed into. In a text field, a code typed by
// hand (the field's whole text) and Enter opens it too. A code whose board is gone says so.
class BoardLabelScan : public QObject {
    Q_OBJECT
public:
    // Keys this close together (milliseconds) are one scan: a scanner types a key every few
    // milliseconds, a person seldom two within a tenth of a second, never a whole code.
    static constexpr qint64 LongestGap = 100;

    // Codes are looked up in the window's collection `session`; `open` opens board `id` (the
    // list's own editor, say); by default the board editor "Edit PCB" runs on it.
    BoardLabelScan(QWidget& window, kit::Session& session, std::function<void(int64_t id)> open = {});
    ~BoardLabelScan() override;

    // Opens the board that `code` names, or tells that no board has it; false when `code` is not
    // a board's code.
    bool OpenCode(const QString& code);
    // The clock keys are timed by when the key event carries no time of its own (milliseconds).
    std::function<qint64()> Now;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The code the keys so far make, with Enter coming now; "" when they make none.
    QString Scanned(qint64 at) const;
    bool IsWatched(QObject* watched) const;
    void Typed(QKeyEvent& key, qint64 at);
    bool Entered(QObject* watched, qint64 at);

    QPointer<QWidget> window_;
    kit::Session& session_;
    std::function<void(int64_t)> open_;
    QElapsedTimer clock_;
    QString keys_;        // the characters typed in one quick run
    qint64 lastKey_ = -1; // when the last of them came
    bool opening_ = false;
};
