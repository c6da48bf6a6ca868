/*
 * An event filter on the whole application gathers the characters typed in one quick run into the
 * window and, when Enter ends a run that carries a board's code, opens that board. Typed() builds
 * the run, Scanned() reads the code from it without changing it, and Entered() takes the code out
 * of the text field, forgets the run and hands over to OpenCode(). A code typed by hand skips the
 * run: the field's text is read instead.
 */
#include "boards/BoardLabelScan.h"

#include "boards/PcbDlg.h"
#include "boards/RemovedDlg.h"
#include "db/BoardLabel.h"
#include "db/RemovedItems.h"
#include "kit/sql/Dates.h"
#include "kit/sql/Session.h"
#include "kit/sql/Sql.h"
#include "kit/ui/Prompts.h"
#include "kit/ui/Seam.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>
#include <algorithm>

namespace {

// Shift and the keypad flag may accompany Enter; with Ctrl, Alt or Meta held it does not end a
// scan.
bool IsEnter(const QKeyEvent& key) {
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) &&
           !(key.modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier));
}

} // namespace

BoardLabelScan::BoardLabelScan(QWidget& window, kit::Session& session, std::function<void(int64_t)> open)
    : QObject(&window), window_(&window), session_(session), open_(std::move(open)) {
    if (!open_)
        open_ = [this](int64_t id) { PcbDlg::RunExisting(session_, id); };
    clock_.start();
    Now = [this] { return clock_.elapsed(); };
    // Before any control of the window: the keys of a scan are seen whichever has the focus, and
    // its Enter goes to no one else.
    qApp->installEventFilter(this);
}

BoardLabelScan::~BoardLabelScan() {
    qApp->removeEventFilter(this);
}

// The filter sees events of every object in the application, so other windows and objects that are
// no widgets are turned away here.
bool BoardLabelScan::IsWatched(QObject* watched) const {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!window_ || !widget || widget->window() != window_)
        return false;
    // A key goes to the focused control first, then to its parents: it is counted once, there.
    QWidget* focus = window_->focusWidget();
    return widget == (focus ? focus : window_.data());
}

void BoardLabelScan::Typed(QKeyEvent& key, qint64 at) {
    // Leaves the run as it is: Shift has no text of its own and would otherwise clear the run at
    // each capital.
    switch (key.key()) {
    case Qt::Key_Shift: // a scanner presses it for every capital letter
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_CapsLock:
        return;
    default:
        break;
    }
    const QString text = key.text();
    const bool printable = !text.isEmpty() && text.at(0).isPrint() &&
                           !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    // A key without a printable character, such as Backspace or an arrow, or one held down, breaks
    // the run.
    if (!printable || key.isAutoRepeat()) {
        keys_.clear();
        lastKey_ = -1;
        return;
    }
    // A gap of 100 ms still continues the run, 101 ms starts a new one; the length check keeps
    // ordinary fast typing from growing it without end.
    if (lastKey_ < 0 || at - lastKey_ > LongestGap || keys_.size() > 64)
        keys_.clear();
    keys_ += text;
    lastKey_ = at;
}

// Enter too must come within LongestGap of the last character. A run "12DUVO-PCB-7" gives
// "DUVO-PCB-7", in the case it was typed, which Entered() needs to match the field's ending.
QString BoardLabelScan::Scanned(qint64 at) const {
    if (lastKey_ < 0 || at - lastKey_ > LongestGap)
        return {};
    // The run may have begun with other keys: the code is what it ends with.
    const int from = keys_.lastIndexOf(QStringLiteral("DUVO-PCB-"), -1, Qt::CaseInsensitive);
    if (from < 0)
        return {};
    const QString code = keys_.mid(from);
    return BoardLabel::Parse(code) > 0 ? code : QString();
}

bool BoardLabelScan::Entered(QObject* watched, qint64 at) {
    QString code = Scanned(at);
    auto* field = qobject_cast<QLineEdit*>(watched);
    if (field) {
        if (!code.isEmpty() && field->text().endsWith(code))
            field->setText(field->text().chopped(code.size())); // the scan is no search
        else if (code.isEmpty() && BoardLabel::Parse(field->text()) > 0) {
            code = field->text();
            field->clear();
        }
    }
    // Forgotten before the board opens, so that a second Enter cannot open it again from the same
    // run.
    keys_.clear();
    lastKey_ = -1;
    return !code.isEmpty() && OpenCode(code);
}

// True means the code was dealt with, even if only by a message, so eventFilter() keeps the Enter
// from the focused control.
bool BoardLabelScan::OpenCode(const QString& code) {
    const int64_t id = BoardLabel::Parse(code);
    if (id <= 0)
        return false;
    kit::Sql sql(session_);
    sql.Execute(QStringLiteral("select count(*) from PCB where ID = ?"), {kit::Value(id)});
    // A count always yields a row, so none means the read failed, not that the board is gone.
    if (!sql.Fetch()) {
        kit::PromptReadFailure(session_, QStringLiteral("board"));
        return true;
    }
    if (sql[0].ToInt64() == 0) {
        const QString gone = QStringLiteral("No board has the label %1 (removed?)").arg(BoardLabel::Code(id));
        // When DUVO itself removed it, the board can be put back from there.
        std::vector<RemovedItems::Item> removed;
        RemovedItems::List(session_, removed);
        session_.ClearError();
        const auto it = std::find_if(removed.begin(), removed.end(), [id](const RemovedItems::Item& item) {
            return item.board && item.rowId == id;
        });
        if (it == removed.end()) {
            kit::PromptOK(gone);
        } else if (kit::PromptYesNo(gone +
                                    QStringLiteral("\n\n%1 was removed on %2. Open \"Recently removed…\" ?")
                                        .arg(it->what, kit::FormatDateTime(it->removed)))) {
            RemovedDlg dlg(session_);
            kit::Exec(dlg);
        }
        return true;
    }
    open_(id);
    return true;
}

bool BoardLabelScan::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type != QEvent::KeyPress && type != QEvent::ShortcutOverride) || opening_ || !IsWatched(watched))
        return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const qint64 at = key->timestamp() ? static_cast<qint64>(key->timestamp()) : Now();
    if (!IsEnter(*key)) {
        // Qt sends ShortcutOverride ahead of KeyPress for the same key; counting both would double
        // every character.
        if (type == QEvent::KeyPress)
            Typed(*key, at);
        return QObject::eventFilter(watched, event);
    }
    const bool field =
        qobject_cast<QLineEdit*>(watched) && BoardLabel::Parse(static_cast<QLineEdit*>(watched)->text()) > 0;
    if (Scanned(at).isEmpty() && !field)
        return QObject::eventFilter(watched, event);
    if (type == QEvent::ShortcutOverride) {
        // The Enter of a scan: no shortcut of the window takes it, the key press comes here.
        event->accept();
        return true;
    }
    // Opening may run a dialog with its own event loop, during which keys must not start another
    // scan.
    opening_ = true;
    const bool opened = Entered(watched, at);
    opening_ = false;
    return opened;
}
