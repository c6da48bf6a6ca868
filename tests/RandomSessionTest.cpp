// A random session: the real windows, from the main window down, driven with random menu items,
// keys, clicks and typed texts, every question and file dialog answered at random. Seeded, so a
// failing run replays: DUVO_RANDOM_SEED=<seed> runs that seed alone, DUVO_RANDOM_STEPS=<n> changes
// the length, DUVO_RANDOM_TRACE=1 prints every step. Whatever happens, nothing crashes and the
// file passes SQLite's integrity check each time a window closes.
#include "app/DUVO.h"
#include "kit/sql/Session.h"
#include "kit/sql/Sql.h"
#include "kit/ui/DropList.h"
#include "kit/ui/Seam.h"
#include "kit/ui/TableView.h"
#include "boards/RepairLogTree.h"
#include "sample/SampleCollection.h"
#include "tests/support/Grids.h"
#include "tests/support/TestDb.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTest>
#include <QTreeView>
#include <QTextEdit>
#include <cstdint>
#include <functional>
#include <iostream>
#include <map>
#include <vector>

namespace {

// The same numbers for a seed on every machine and standard library (splitmix64).
class Dice {
public:
    explicit Dice(uint64_t seed) : state_(seed) {}
    uint64_t Next() {
        // Each call moves the state on by the same step, wrapping at 64 bits, and the mixing below
        // works on the copy z. The sequence therefore depends on nothing but the seed and the
        // number of draws so far; an added, dropped or reordered draw changes the rest of the
        // replay for that seed.
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // A number from 0 to n - 1: a draw of 107 with n = 100 gives 7. For n of zero or less the
    // answer is 0 and no number is drawn, so a caller choosing from something that may be empty
    // still has to check that entry 0 exists.
    int Below(int n) { return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<uint64_t>(n)); }
    // Chance(10) holds for the draws 0 to 9 out of 0 to 99; Chance(0) never holds.
    bool Chance(int percent) { return Below(100) < percent; }
    // `from` must not be empty: Below(0) gives index 0, which would then be read past the end. The
    // result refers into the vector, so it lives no longer than the vector does.
    template <class T> const T& Pick(const std::vector<T>& from) {
        return from[static_cast<size_t>(Below(static_cast<int>(from.size())))];
    }

private:
    uint64_t state_;
};

// Whole pieces are added until the length is reached, so the result can be longer than asked: 12
// characters repeated to 20000 give 1667 pieces, 20004 characters. The piece must not be empty, or
// the loop never ends.
QString Repeat(const QString& piece, int length) {
    QString s;
    while (s.size() < length)
        s += piece;
    return s;
}

const std::vector<QString>& Texts() {
    // Built once and kept until the program ends, so a reference picked from it stays valid while
    // windows open and close. The order counts: moving or adding an entry makes the same seed type
    // other texts. The text with a NUL is given its length, 12, because reading up to the
    // terminator would stop after "before".
    static const std::vector<QString> texts{
        QString(),
        QStringLiteral("a"),
        QStringLiteral("Capcom"),
        QStringLiteral("O'Brien's 'B-board'"),
        QStringLiteral("Say \"hi\" \"\""),
        QStringLiteral("'); drop table PCB; --"),
        QStringLiteral("100% %_ %s %d %n %1"),
        QStringLiteral(":1; ;2:0;"),
        QStringLiteral("  spaced  "),
        QStringLiteral("R&D && Co"),
        QStringLiteral("🎮 שלום e\u0301"),
        QString::fromUtf16(u"before\0after", 12),
        QStringLiteral("31/12/2020"),
        QStringLiteral("2020-02-30"),
        QStringLiteral("-1"),
        QStringLiteral("99999999999999999999"),
        Repeat(QStringLiteral("long text "), 300),
        Repeat(QStringLiteral("O'Brien \"x\" "), 20000),
    };
    return texts;
}

struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
};

// Every key a user presses in the windows; not the context-menu keys, whose menus run a loop of
// their own (the menus are chosen from directly instead).
const std::vector<Key>& Keys() {
    // The place in this list is what a seed picks, so a new key, even at the end, changes the
    // replay of the seeds.
    static const std::vector<Key> keys{
        {Qt::Key_Tab, Qt::NoModifier},         {Qt::Key_Backtab, Qt::ShiftModifier},
        {Qt::Key_Up, Qt::NoModifier},          {Qt::Key_Down, Qt::NoModifier},
        {Qt::Key_Left, Qt::NoModifier},        {Qt::Key_Right, Qt::NoModifier},
        {Qt::Key_Home, Qt::NoModifier},        {Qt::Key_End, Qt::NoModifier},
        {Qt::Key_PageDown, Qt::NoModifier},    {Qt::Key_PageUp, Qt::NoModifier},
        {Qt::Key_Return, Qt::NoModifier},      {Qt::Key_Enter, Qt::NoModifier},
        {Qt::Key_Return, Qt::ControlModifier}, {Qt::Key_Escape, Qt::NoModifier},
        {Qt::Key_Insert, Qt::NoModifier},      {Qt::Key_Delete, Qt::NoModifier},
        {Qt::Key_F2, Qt::NoModifier},          {Qt::Key_F3, Qt::NoModifier},
        {Qt::Key_F5, Qt::NoModifier},          {Qt::Key_Space, Qt::NoModifier},
        {Qt::Key_Backspace, Qt::NoModifier},   {Qt::Key_A, Qt::NoModifier},
        {Qt::Key_C, Qt::NoModifier},           {Qt::Key_S, Qt::NoModifier},
        {Qt::Key_1, Qt::NoModifier},           {Qt::Key_Z, Qt::ControlModifier},
        {Qt::Key_L, Qt::ControlModifier},      {Qt::Key_F, Qt::ControlModifier},
        {Qt::Key_A, Qt::ControlModifier},      {Qt::Key_V, Qt::ControlModifier},
        {Qt::Key_Tab, Qt::ControlModifier},    {Qt::Key_O, Qt::AltModifier},
        {Qt::Key_C, Qt::AltModifier},
    };
    return keys;
}

// Takes out every ampersand, the mnemonic marks of Qt's labels as well as doubled ones that stand
// for a real "&". The result is used for messages, not to find an item again.
QString Plain(QString s) {
    return s.remove(QLatin1Char('&'));
}

bool IsTextField(QWidget* w) {
    return qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w);
}

// The seam of the session: every window run gets random steps until it closes, every box and
// file dialog a random answer.
class RandomUi : public kit::UiSeam {
public:
    // dice_ takes the seed for its state, while seed_ keeps the number as given for the messages.
    // `check` is called after windows close and must stay callable as long as this object lives.
    RandomUi(uint64_t seed, int steps, QString folder, std::function<QString()> check)
        : dice_(seed), seed_(seed), left_(steps), folder_(std::move(folder)), check_(std::move(check)),
          trace_(!qgetenv("DUVO_RANDOM_TRACE").isEmpty()) {
        // From here on the kit's questions, file dialogs and window runs come to this object. It
        // has to exist before the first window is opened and outlive the last one; the destructor
        // takes it out again.
        kit::SetUiSeam(this);
    }
    ~RandomUi() override { kit::SetUiSeam(nullptr); }

    int StepsLeft() const { return left_; }
    const std::map<QString, int>& Seen() const { return seen_; }

    // One random act on `window`, the main window or the innermost dialog.
    void Step(QWidget& window) {
        // Counted before the act, because the act may open a dialog whose RunDialog() calls Step()
        // again, several levels deep. All levels draw on this one budget, so the session ends
        // after the given number of steps however the windows are nested.
        --left_;
        ++step_;
        // One draw out of 100 shares out the acts: 25 for a menu item, 35 for a key, 15 for a
        // button, 12 for typing and 13 for moving around. A draw of 60, for instance, clicks a
        // button. Acts that find no fitting control mostly fall back to a key.
        const int what = dice_.Below(100);
        if (what < 25)
            ChooseMenu(window);
        else if (what < 60)
            PressKey(window);
        else if (what < 75)
            ClickButton(window);
        else if (what < 87)
            TypeText(window);
        else
            MoveAround(window);
        // Work the act has only posted runs now, inside the step that caused it, so the next step
        // finds the windows in their new state.
        Settle();
    }

    // Where the session is, for a failure: the seed, the step and the windows open.
    std::string Where() const {
        // The two texts go in through one arg() call, which fills %3 and %4 in a single pass.
        // Chained calls would look for place marks inside the inserted text too, and a text such
        // as "%1" can turn up there.
        return QStringLiteral("seed %1, step %2, in %3 (last: %4)")
            .arg(seed_)
            .arg(step_)
            .arg(stack_.isEmpty() ? QStringLiteral("the main window") : stack_.join(QStringLiteral(" > ")),
                 last_)
            .toStdString();
    }

    // The file's integrity, checked on its own connection, after `what` closed.
    void Check(const QString& what) {
        // A bad result is a non-fatal failure, so the windows still unwind in order; the step
        // loops see HasFailure() and stop.
        const QString result = check_();
        EXPECT_EQ(result, QStringLiteral("ok")) << "after " << what.toStdString() << " closed, " << Where();
    }

    int Prompt(const kit::PromptRequest& request) override {
        // Counted under the first 40 characters, so boxes that differ only further on are counted
        // together.
        ++seen_[QStringLiteral("box: ") + request.text.left(40)];
        // No act of a user should lead to a database error, so one fails the test by itself, even
        // if the file is sound afterwards. The box still gets its answer, so the calling code can
        // return.
        if (request.kind == kit::PromptKind::DatabaseError)
            ADD_FAILURE() << "database error: " << request.text.toStdString() << " "
                          << request.details.toStdString() << " at " << Where();
        // One time in ten the box is closed without a button, which is the answer -1; otherwise
        // the answer is a button's index. A request without buttons gets 0, and value() below then
        // yields an empty text instead of reading past the end.
        const int answer = dice_.Chance(10) ? -1 : dice_.Below(static_cast<int>(request.buttons.size()));
        Note(QStringLiteral("box \"%1\" answered %2")
                 .arg(request.text.left(60),
                      answer < 0 ? QStringLiteral("closed") : Plain(request.buttons.value(answer))));
        return answer;
    }

    QString ChooseFile(const kit::FileRequest& request) override {
        ++seen_[QStringLiteral("file: ") + request.title];
        // A copy, not a reference: Paths() returns a temporary list that is gone once this
        // statement ends.
        const QString path = dice_.Pick(Paths(request));
        Note(QStringLiteral("file dialog %1 answered %2")
                 .arg(request.title, path.isEmpty() ? "cancel" : path));
        return path;
    }

    QStringList ChooseFiles(const kit::FileRequest& request) override {
        // Never more than one file is chosen; an empty path, the cancel answer, becomes an empty
        // list.
        const QString one = ChooseFile(request);
        return one.isEmpty() ? QStringList() : QStringList{one};
    }

    // DUVO's own windows get random steps until they close, as long as the user has patience;
    // Qt's printing windows (the print dialog, the print preview) are cancelled: nothing is printed.
    int RunDialog(QDialog& dialog) override {
        const QString title = dialog.windowTitle();
        // The classes are asked for by name, which needs no header of Qt's print support. These
        // windows are counted but not shown, and no integrity check follows, as nothing has run in
        // them.
        if (dialog.inherits("QAbstractPrintDialog") || dialog.inherits("QPrintPreviewDialog")) {
            ++seen_[QStringLiteral("dialog: ") + title];
            return QDialog::Rejected;
        }
        ++seen_[QStringLiteral("window: ") + title];
        Note(QStringLiteral("opens ") + title);
        // The dialog is turned away at once when four are already open, the steps are used up or
        // IsEnding() holds. Without the depth limit, windows opening windows could nest until the
        // steps run out. A refused window still counts as closed, so the file is checked.
        if (stack_.size() >= MaxDepth || left_ <= 0 || kit::IsEnding()) {
            dialog.reject();
            Check(title);
            return QDialog::Rejected;
        }
        // The entry stays while the window runs, so Where() names the whole path to the innermost
        // one and the size of the list is the depth. It must be removed once on the way out.
        stack_ << title;
        // A run closes the window with accept(), reject() or done(); until then it is shown.
        dialog.setResult(QDialog::Rejected);
        // Shown, not run with exec(): the loop below takes the place of the event loop, and
        // visibility tells it whether the dialog is still open.
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        Settle();
        // Between 3 and 42 steps. The steps of windows opened from here are not counted in this
        // number, but they do use up left_.
        const int patience = 3 + dice_.Below(40);
        for (int i = 0; i < patience && left_ > 0 && dialog.isVisible() && !::testing::Test::HasFailure(); ++i) {
            QApplication::setActiveWindow(&dialog); // again after a window it opened has closed
            Step(dialog);
        }
        // Out of patience: Escape, as a user leaving would, answering what it asks; then the close box.
        for (int i = 0; i < 3 && dialog.isVisible(); ++i) {
            Note(QStringLiteral("leaves ") + title);
            QTest::keyClick(&dialog, Qt::Key_Escape);
            Settle();
        }
        if (dialog.isVisible())
            dialog.reject();
        // Removed before the check, so a failure there is reported as happening in the window
        // below, after this one closed.
        stack_.removeLast();
        Check(title);
        return dialog.result();
    }

private:
    static constexpr int MaxDepth = 4;

    void Note(const QString& what) {
        // Called before the act is carried out, so last_ already names it if the act brings a
        // failure, and with tracing on the last line printed before a crash is the act that led
        // there.
        last_ = what;
        if (trace_)
            std::cerr << "[" << seed_ << ":" << step_ << "] " << what.toStdString() << "\n";
    }

    // What posted events and zero timers do next (a menu item runs once its menu has gone), and no
    // menu or list left open over the window.
    static void Settle() {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        // Popups can be stacked, a submenu over its menu for example, so this goes on until none
        // is left. One that refuses to close ends the loop, which would otherwise never finish.
        while (QWidget* popup = QApplication::activePopupWidget())
            if (!popup->close())
                break;
    }

    // The controls of `window` itself, not of a dialog it opened and still owns.
    template <class T> static std::vector<T*> Own(QWidget& window) {
        std::vector<T*> out;
        // findChildren() goes through the whole object tree, including dialogs that have `window`
        // as their parent; the comparison with window() leaves their controls out. Hidden and
        // disabled controls are skipped, since a user could not reach them.
        for (T* w : window.findChildren<T*>())
            if (w->window() == &window && w->isVisible() && w->isEnabled())
                out.push_back(w);
        return out;
    }

    // The repair-log trees among them.
    static std::vector<RepairLogTree*> Trees(QWidget& window) {
        std::vector<RepairLogTree*> out;
        // A RepairLogTree is looked for as a direct child object of its view, so the views are
        // found first, with the same filter as other controls, and views without one are passed
        // over.
        for (QTreeView* view : Own<QTreeView>(window))
            if (auto* tree = view->findChild<RepairLogTree*>(QString(), Qt::FindDirectChildrenOnly))
                out.push_back(tree);
        return out;
    }

    QWidget& Focused(QWidget& window) {
        // The application's focus may be nowhere or in another window. Then the control this
        // window remembers is taken if it is visible, and failing that the window itself, so
        // callers always get a widget to send keys to.
        QWidget* focus = QApplication::focusWidget();
        if (focus && focus->window() == &window)
            return *focus;
        focus = window.focusWidget();
        return focus && focus->isVisible() ? *focus : window;
    }

    static void Leaves(QMenu& menu, const QString& path, std::vector<std::pair<QString, QAction*>>& out) {
        // The signal is sent by hand, since the menu is never popped up here; it must come before
        // actions() is read, or entries made on opening would be absent or out of date.
        emit menu.aboutToShow(); // the menus are built as they open
        for (QAction* a : menu.actions()) {
            if (a->isSeparator() || !a->isEnabled() || !a->isVisible())
                continue;
            if (QMenu* sub = a->menu())
                Leaves(*sub, path + Plain(a->text()) + QStringLiteral(" > "), out);
            else
                out.emplace_back(path + Plain(a->text()), a);
        }
    }

    void ChooseMenu(QWidget& window) {
        // Everything that can be chosen goes into one list, from the menu bar, the tables and the
        // repair-log trees, and one entry is picked from it. Each entry has the same odds, so a
        // menu with 20 entries comes up ten times as often as one with 2.
        std::vector<std::pair<QString, std::function<void()>>> items;
        for (QMenuBar* bar : Own<QMenuBar>(window))
            for (QAction* top : bar->actions())
                if (QMenu* menu = top->menu()) {
                    std::vector<std::pair<QString, QAction*>> leaves;
                    Leaves(*menu, Plain(top->text()) + QStringLiteral(" > "), leaves);
                    for (const auto& [path, action] : leaves)
                        items.emplace_back(path, [a = QPointer<QAction>(action)] {
                            if (a)
                                a->trigger();
                        });
                }
        for (kit::TableView* view : Own<kit::TableView>(window))
            for (const QString& item : tv::MenuItems(*view))
                if (item != QStringLiteral("-") && !item.startsWith(QStringLiteral("[x] ")))
                    items.emplace_back(view->objectName() + QStringLiteral(": ") + item,
                                       [v = QPointer<kit::TableView>(view), item] {
                                           if (v)
                                               tv::Choose(*v, item);
                                       });
        for (RepairLogTree* tree : Trees(window))
            for (const QString& item : tree->MenuItems())
                if (item != QStringLiteral("-") && !item.startsWith(QStringLiteral("[x] ")) &&
                    !item.endsWith(QStringLiteral(" >")))
                    items.emplace_back(tree->View().objectName() + QStringLiteral(": ") + item,
                                       [t = QPointer<RepairLogTree>(tree), item] {
                                           if (t)
                                               t->ChooseMenuItem(item);
                                       });
        if (items.empty())
            return PressKey(window);
        const auto& [text, run] = dice_.Pick(items);
        Note(QStringLiteral("menu ") + text);
        // This may run a whole dialog with many steps before it returns, or close the window.
        // `items` is local, so the function being run stays alive throughout, and `window` is not
        // used afterwards.
        run();
    }

    void PressKey(QWidget& window) {
        const Key& key = dice_.Pick(Keys());
        // The target is named in the note before the key is sent, because the key may close its
        // window. A widget without an object name is noted by its class.
        QWidget& target = Focused(window);
        Note(QStringLiteral("key %1 to %2")
                 .arg(QKeySequence(key.key | key.mods).toString(),
                      target.objectName().isEmpty() ? QString::fromLatin1(target.metaObject()->className())
                                                    : target.objectName()));
        QTest::keyClick(&target, key.key, key.mods);
    }

    void ClickButton(QWidget& window) {
        const std::vector<QAbstractButton*> buttons = Own<QAbstractButton>(window);
        if (buttons.empty())
            return PressKey(window);
        QAbstractButton* button = dice_.Pick(buttons);
        Note(QStringLiteral("click ") +
             (button->text().isEmpty() ? button->objectName() : Plain(button->text())));
        // click() works without a mouse position, so a button scrolled out of view or covered by
        // another window can be pressed too.
        button->click();
    }

    void TypeText(QWidget& window) {
        QWidget* field = &Focused(window);
        // A focused text field is kept in 60 of 100 cases; otherwise a field is picked from the
        // whole window, which may be the same one again. The second draw is made only if the focus
        // is in a text field.
        if (!IsTextField(field) || dice_.Chance(40)) {
            std::vector<QWidget*> fields;
            for (QWidget* w : Own<QWidget>(window))
                if (IsTextField(w) && w->focusPolicy() != Qt::NoFocus)
                    fields.push_back(w);
            if (fields.empty())
                return PressKey(window);
            field = dice_.Pick(fields);
            field->setFocus();
        }
        const QString& text = dice_.Pick(Texts());
        // Half the time the old content is selected first and so replaced; otherwise the text goes
        // in at the cursor.
        const bool replace = dice_.Chance(50);
        Note(QStringLiteral("types %1 characters into %2").arg(text.size()).arg(field->objectName()));
        // Short texts come key by key, as typed; long ones and a NUL are pasted.
        if (text.size() > 100 || text.contains(QChar(0))) {
            if (auto* line = qobject_cast<QLineEdit*>(field)) {
                if (replace)
                    line->selectAll();
                line->insert(text);
            } else if (auto* plain = qobject_cast<QPlainTextEdit*>(field)) {
                if (replace)
                    plain->selectAll();
                plain->insertPlainText(text);
            } else if (auto* rich = qobject_cast<QTextEdit*>(field)) {
                if (replace)
                    rich->selectAll();
                rich->insertPlainText(text);
            }
            return;
        }
        // With the empty text nothing is typed after this, so the content merely stays selected
        // and a later key may replace it.
        if (replace)
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        // Goes by code points, not UTF-16 units: the game pad sign takes two units and would
        // otherwise arrive as two halves. The combining accent after "e" is a code point of its
        // own and comes as a second key.
        for (char32_t c : text.toUcs4()) {
            const QString one = QString::fromUcs4(&c, 1);
            // Key code 0 with a text: the field gets the character, with no need for a matching Qt
            // key, which many of these characters lack.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, one);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, one);
            QApplication::sendEvent(field, &press);
            QApplication::sendEvent(field, &release);
        }
    }

    // A click on a row of a grid or tree, an entry of a list, or a control to focus.
    void MoveAround(QWidget& window) {
        const int what = dice_.Below(3);
        if (what == 0) {
            const std::vector<QTableView*> grids = Own<QTableView>(window);
            const std::vector<RepairLogTree*> trees = Trees(window);
            const int n = static_cast<int>(grids.size() + trees.size());
            if (n == 0)
                return PressKey(window);
            // Grids and trees share one range of numbers, the grids first. With 2 grids and 1
            // tree, 0 and 1 are grids, and 2 is the tree at index 2 - 2 = 0.
            const int i = dice_.Below(n);
            if (i < static_cast<int>(grids.size())) {
                QTableView& grid = *grids[static_cast<size_t>(i)];
                const int count = grid.model() ? grid.model()->rowCount() : 0;
                const int row = dice_.Below(count);
                Note(QStringLiteral("row %1 of %2").arg(row).arg(grid.objectName()));
                grid.setFocus();
                // Below(0) has given row 0 even for an empty grid, so the row is set only if there
                // is one; an empty grid just gets the focus. The same holds for a tree without
                // nodes.
                if (count > 0) {
                    if (auto* view = qobject_cast<kit::TableView*>(&grid))
                        view->SetCurrentRow(row);
                }
            } else {
                RepairLogTree& tree = *trees[static_cast<size_t>(i) - grids.size()];
                const int node = dice_.Below(tree.GetNodeCount());
                Note(QStringLiteral("node %1 of %2").arg(node).arg(tree.View().objectName()));
                tree.View().setFocus();
                if (tree.GetNodeCount() > 0)
                    tree.SetCursor(node);
            }
        } else if (what == 1) {
            const std::vector<kit::DropList*> lists = Own<kit::DropList>(window);
            if (lists.empty())
                return PressKey(window);
            kit::DropList& list = *dice_.Pick(lists);
            // An empty list leaves the step without an act; the step still counts.
            if (list.count() == 0)
                return;
            const int index = dice_.Below(list.count());
            Note(QStringLiteral("chooses entry %1 of %2").arg(index).arg(list.objectName()));
            list.setFocus();
            list.setCurrentIndex(index);
            // Qt's combo boxes send activated() for a user's choice and not for an index set from
            // code, so it is sent here for the code that waits for it. It is also sent when the
            // entry was already chosen, as when a user picks it again.
            emit list.activated(index);
        } else {
            std::vector<QWidget*> focusable;
            // Tests a single bit, so controls that take the focus by Tab and by click are
            // included, while those that take it by click alone are left out.
            for (QWidget* w : Own<QWidget>(window))
                if (w->focusPolicy() & Qt::TabFocus)
                    focusable.push_back(w);
            if (focusable.empty())
                return PressKey(window);
            QWidget* w = dice_.Pick(focusable);
            Note(QStringLiteral("focuses ") + w->objectName());
            w->setFocus();
        }
    }

    // A file in the session's folder, new or existing, the dialog's own proposal, the collection
    // itself, or cancel.
    std::vector<QString> Paths(const kit::FileRequest& request) const {
        // Cancel is in the list twice to make it likelier: 2 in 6 when nothing is added below. The
        // path in a missing folder makes opening or saving fail, and the last one lets an export
        // or a copy aim at the collection that is in use.
        std::vector<QString> paths{QString(),
                                   QString(),
                                   QDir(folder_).filePath(QStringLiteral("boards.csv")),
                                   QDir(folder_).filePath(QStringLiteral("copy.db")),
                                   QDir(folder_).filePath(QStringLiteral("no such folder/x.db")),
                                   QDir(folder_).filePath(QStringLiteral("DUVO.db"))};
        if (request.kind == kit::FileDialogKind::Save && !request.path.isEmpty())
            paths.push_back(request.path);
        QDir backups(QDir(folder_).filePath(QStringLiteral("backups")));
        // Sorted by name, since the order of a folder listing is not fixed and the same draw must
        // pick the same place in the list. Without a backups folder the list is empty and nothing
        // is added.
        for (const QString& name : backups.entryList(QDir::Files, QDir::Name))
            paths.push_back(backups.filePath(name));
        return paths;
    }

    Dice dice_;
    uint64_t seed_;
    // Shared by all nested windows and lowered only in Step().
    int left_;
    int step_ = 0;
    QString folder_;
    std::function<QString()> check_;
    bool trace_;
    QStringList stack_;
    QString last_;
    std::map<QString, int> seen_;
};

class RandomSessionTest : public TestDb {
protected:
    void SetUp() override {
        TestDb::SetUp();
        SampleSizes sizes;
        sizes.boards = 25;
        sizes.makers = 15;
        sizes.games = 40;
        sizes.faults = 8;
        sizes.locations = 5;
        sizes.origins = 4;
        sizes.maxEntries = 8;
        // The sample rows are written to the file before OpenDatabase() and the odd rows come
        // after it. A fatal failure in SetUp() keeps the test body from running, so no session
        // starts on a half-made collection.
        ASSERT_TRUE(MakeSampleCollection(Path(), sizes, 3));
        ASSERT_GT(AddHeavyBoard(Path(), 40), 0);
        OpenDatabase(false);
        AddOddRows();
    }

    // Texts that break careless code, and the empty and dangling values an old file may hold.
    void AddOddRows() {
        const QString quotes = QStringLiteral("O'Brien \"Bub\" '); drop table PCB; --");
        const QString longText = Repeat(QStringLiteral("a very long text "), 4000);
        const QString nul = QString::fromUtf16(u"nul\0inside", 10);
        // The order of the inserts matters: games take max(ID) from MAKER, boards take IDs from
        // GAME, LOCATION and ORIGIN, and the actions take theirs from PCB. The third maker has no
        // name at all, which is not the same as an empty one.
        ASSERT_TRUE(Exec("insert into MAKER(MAKER_NAME) values(?), (?), (null)", {quotes, longText}));
        ASSERT_TRUE(Exec("insert into GAME(MAKER_ID, GAME_NAME) values((select max(ID) from MAKER), ?), "
                         "(null, ?), (9999, 'Dangling maker')",
                         {quotes, nul}));
        ASSERT_TRUE(Exec("insert into LOCATION(LABEL) values(?), (?)", {quotes, longText}));
        ASSERT_TRUE(Exec("insert into ORIGIN(NAME, ORIGIN, COMMENTARY) values(?, ?, ?), (null, null, null)",
                         {quotes, nul, longText}));
        // Three boards: one with nothing but nulls, one whose references lead to rows that do not
        // exist, and one with real references but an unreadable fault option and a date the
        // calendar lacks.
        ASSERT_TRUE(
            Exec("insert into PCB(GAME_ID, PCB_TYPE_ID, PCB_STATE_ID, PCB_FAULT_OPTION, TAG, LOCATION_ID, "
                 "ORIGIN_ID, LAST_TEST_DATE) values "
                 "(null, null, null, null, null, null, null, null), "
                 "((select max(ID) from GAME), 9999, 9999, ';9999:1;', ?, 9999, 9999, 'not a date'), "
                 "((select min(ID) from GAME), (select min(ID) from PCB_TYPE), "
                 "(select min(ID) from PCB_STATE), 'garbage', ?, (select max(ID) from LOCATION), "
                 "(select max(ID) from ORIGIN), '2021-02-30')",
                 {quotes, longText}));
        // The second entry names a parent that does not exist, and the third has a date that is no
        // date, no comment and a finished mark that is not a number.
        ASSERT_TRUE(
            Exec("insert into PCB_ACTION(PCB_ID, PARENT_ID, ACTION_DATE, COMMENTARY, FINISHED, ACTION_TYPE) "
                 "values ((select max(ID) from PCB), 0, '2020-01-01 10:00:00', ?, '0', 0), "
                 "((select max(ID) from PCB), 99999, null, ?, null, 1), "
                 "((select max(ID) from PCB) - 1, 0, 'yesterday', null, 'x', 7)",
                 {longText, nul}));
        // SQLite's check looks at the structure of the file, not at whether references lead
        // anywhere, so "ok" is expected in spite of the dangling IDs. This makes sure that a later
        // failure comes from the session.
        ASSERT_EQ(IntegrityCheck(), "ok");
    }

    QString IntegrityCheck() {
        // A failure to open or to run the check is returned as text, like the problems SQLite
        // lists, one to a line. The caller compares with "ok", so each of these, and an empty
        // answer too, counts as a failure.
        kit::Session reader;
        if (!reader.Open(Path()))
            return QStringLiteral("the file could not be opened: ") + reader.GetLastError();
        kit::Sql cursor(reader);
        if (!cursor.Execute(QStringLiteral("pragma integrity_check")))
            return reader.GetLastError();
        QStringList lines;
        while (cursor.Fetch())
            lines << cursor.GetRow().front().ToText();
        return lines.join(QLatin1Char('\n'));
    }

    // One session of `steps` steps from the main window; a main window that was left (File, Exit,
    // or a restore, which is not carried out here) is opened again.
    void RunSession(uint64_t seed, int steps) {
        std::cout << "random session, seed " << seed << ", " << steps << " steps" << std::endl;
        // Made before the main window and destroyed after it, so whatever the window asks while
        // starting or closing is answered here.
        RandomUi ui(seed, steps, dir.path(), [this] { return IntegrityCheck(); });
        auto main = std::make_unique<DUVO>(session);
        main->show();
        while (ui.StepsLeft() > 0 && !HasFatalFailure()) {
            if (!main->isVisible()) {
                // The new window is built before the old one is destroyed, so for a moment both
                // exist on the same session.
                main = std::make_unique<DUVO>(session);
                main->show();
            }
            QApplication::setActiveWindow(main.get());
            ui.Step(*main);
            if (HasFailure())
                break;
        }
        // The window goes first, so that the check sees the file as its closing left it.
        main.reset();
        ui.Check(QStringLiteral("the main window"));
        // Static, so the counts add up over the sessions run in this process, although each test
        // has its own fixture.
        for (const auto& [what, count] : ui.Seen())
            totalSeen[what] += count;
    }

    static std::map<QString, int> totalSeen;
};

std::map<QString, int> RandomSessionTest::totalSeen;

int EnvInt(const char* name, int fallback) {
    // An unset variable, a text that is no number and a number too large for int all give the
    // fallback; "0" is a number and gives a session without steps.
    bool ok = false;
    const int v = qEnvironmentVariable(name).toInt(&ok);
    return ok ? v : fallback;
}

// A class of its own, because TEST_P needs a parameter while TheSeedGiven uses the same fixture
// without one.
class RandomSeedTest : public RandomSessionTest, public ::testing::WithParamInterface<int> {};

// The body asserts nothing itself: failures come from the integrity checks and the database error
// boxes in RandomUi, or from a crash. The range below leaves out its end, so the seeds are 1 to
// 12, each with its own SetUp().
TEST_P(RandomSeedTest, NoCrashAndASoundFileWhateverTheUserDoes) {
    RunSession(static_cast<uint64_t>(GetParam()), EnvInt("DUVO_RANDOM_STEPS", 1500));
}

// Seed 6 once exported the boards as CSV over the open collection file.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomSeedTest, ::testing::Range(1, 13));

// DUVO_RANDOM_SEED=<seed> replays one session.
TEST_F(RandomSessionTest, TheSeedGiven) {
    if (!qEnvironmentVariableIsSet("DUVO_RANDOM_SEED"))
        GTEST_SKIP() << "no DUVO_RANDOM_SEED";
    // A value that is not a number is read as 0 and runs the session of seed 0; the line printed
    // at the start shows which seed was used.
    RunSession(qEnvironmentVariable("DUVO_RANDOM_SEED").toULongLong(), EnvInt("DUVO_RANDOM_STEPS", 1500));
    for (const auto& [what, count] : totalSeen)
        std::cout << count << "\t" << what.toStdString() << "\n";
}

} // namespace
