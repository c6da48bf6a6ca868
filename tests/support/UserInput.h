#pragma once

#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>

class QAbstractScrollArea;
class QComboBox;
class QHeaderView;
class QLineEdit;
class QMenuBar;

namespace kit {
class DropList;
}

// What a user does with the keyboard and mouse, for the window tests.

// Replaces the field's text by typing it: one key event per character, carrying its text as a
// keyboard or an input method delivers it (emoji and right-to-left text included). Texts longer
// than 100 characters are pasted.
void TypeInto(QLineEdit& edit, const QString& text);
// Chooses the entry showing `text`, as a click in the open list does.
void ChooseEntry(QComboBox& list, const QString& text);
// Clicks the heading of a column.
void ClickHeader(QHeaderView& header, int section);

// Chooses from the menus that show next as the user does with the keyboard, through the menus'
// own actions: in each menu that shows, the item of `path` is made current, then Right opens a
// submenu and Enter triggers the last item. The items run as they do for the user, once the
// menu has gone; Finish() lets that happen and tells whether the whole path was chosen.
class MenuChooser : public QObject {
public:
    explicit MenuChooser(const QStringList& path);
    ~MenuChooser() override;
    bool Finish();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QStringList path_;
    int step_ = 0;
    bool failed_ = false;
};

// Opens the main menu's `title` as a click on the menu bar does.
void ClickMenuBar(QMenuBar& bar, const QString& title);
// A right click at `pos` of the view's viewport: the view's own context menu runs.
void RightClick(QAbstractScrollArea& view, const QPoint& pos);
