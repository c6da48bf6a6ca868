/*
 * Offers (key, text) entries and holds the chosen key in value_, apart from the combo box's
 * current index. A choice from the list, from the completer or by finished typing ends in
 * Chosen(), which stores the key and runs WhenAction; code that moves the index raises setting_
 * meanwhile, which makes Chosen() return at once. After SetTypeToFind() the entries also carry a
 * folded text, used both to filter the suggestions and to match what was typed. Typed text that
 * matches no entry keeps typed_ up, so GetData() stays at value_ and Accept() refuses it.
 */
#include "kit/ui/DropList.h"

#include "kit/sql/TextFold.h"
#include "kit/ui/Colors.h"

#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QCompleter>
#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <QStylePainter>
#include <limits>

namespace kit {

namespace {
// Keys read from the database may come back as integers or texts of the same number.
bool SameKey(const Value& a, const Value& b) {
    // Null matches nothing, not even another null, so a null value_ never selects an entry.
    if (a.IsNull() || b.IsNull())
        return false;
    return a == b || (a.IsNumber() && b.IsNumber() && a.ToInt64() == b.ToInt64());
}
// The entries that contain the typed text, compared as folded texts on both sides. The completer
// shows and inserts the entries' own texts, never the folded ones.
class FoldedFilter : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    // Expects text that is already folded; invalidateFilter() then tests the rows again.
    void SetNeedle(const QString& folded) {
        needle_ = folded;
        invalidateFilter();
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        return sourceModel()->index(row, 0, parent).data(DropList::FoldedRole).toString().contains(needle_);
    }

private:
    QString needle_;
};
} // namespace

DropList::DropList(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(4);
    connect(this, qOverload<int>(&QComboBox::activated), this, &DropList::Chosen);
}

void DropList::SetColors(int index, const AttrText& a) {
    // A role is set only for a real colour; an entry with neither role is left to Qt's own drawing
    // in paintEvent().
    if (IsColor(a.ink))
        setItemData(index, ToQColor(a.ink), Qt::ForegroundRole);
    if (IsColor(a.paper))
        setItemData(index, ToQColor(a.paper), Qt::BackgroundRole);
}

void DropList::Add(const Value& key, const Value& text) {
    const AttrText a = text.ToAttr();
    setting_ = true;
    // addItem() stores its user data under Qt::UserRole, which is KeyRole, so GetKey() finds it.
    addItem(a.text, QVariant::fromValue(key));
    const int i = count() - 1;
    SetColors(i, a);
    SetFolded(i);
    // A value set before its entry was added shows once the entry arrives.
    // (the combo box itself would choose the first entry added).
    const int current = currentIndex();
    // With value_ 7 and an empty list, adding key 3 makes Qt select row 0, and the second branch
    // sets the index back to -1; adding key 7 later selects that row.
    if (SameKey(key, value_))
        setCurrentIndex(i);
    else if (current >= 0 && !SameKey(GetKey(current), value_))
        setCurrentIndex(-1);
    setting_ = false;
}

void DropList::AddList(const std::vector<std::pair<Value, Value>>& entries) {
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(entries.size()));
    for (const auto& e : entries)
        texts << e.second.ToAttr().text;
    setting_ = true;
    const int first = count();
    addItems(texts);
    for (size_t i = 0; i < entries.size(); ++i) {
        // New rows follow the old ones: with 3 entries present, the first two new ones get rows 3
        // and 4.
        const int row = first + static_cast<int>(i);
        setItemData(row, QVariant::fromValue(entries[i].first), KeyRole);
        SetColors(row, entries[i].second.ToAttr());
    }
    SetFolded(first);
    // Done once, after the keys are stored, because FindKey() reads them from the items. It also
    // undoes Qt's own selection of the first entry.
    setCurrentIndex(FindKey(value_));
    setting_ = false;
}

// value_ is kept, so refilling the list shows the same choice again if its key comes back.
void DropList::ClearList() {
    setting_ = true;
    clear();
    setting_ = false;
}

// An index out of range gives null, which is how Chosen(-1) empties the value.
Value DropList::GetKey(int index) const {
    return index >= 0 && index < count() ? itemData(index, KeyRole).value<Value>() : Value();
}

// A linear search; with duplicate keys the first entry wins.
int DropList::FindKey(const Value& key) const {
    if (key.IsNull())
        return -1;
    for (int i = 0; i < count(); ++i)
        if (SameKey(GetKey(i), key))
            return i;
    return -1;
}

void DropList::SetTypeToFind(const QString& what) {
    // Must come before SetFolded() below, which does nothing while what_ is empty.
    what_ = what;
    setEditable(true);
    // Without this, Enter on an unknown text would add it to the list as a new entry.
    setInsertPolicy(QComboBox::NoInsert);
    lineEdit()->setMaxLength(std::numeric_limits<int>::max()); // an entry shows whole, however long
    auto* filter = new FoldedFilter(this);
    filter->setSourceModel(model());
    auto* completer = new QCompleter(filter, this);
    // FoldedFilter has already picked the rows; the completer's own matching would compare the
    // unfolded texts again and drop some of them.
    completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    setCompleter(completer);
    connect(lineEdit(), &QLineEdit::textEdited, this, [filter, completer](const QString& text) {
        filter->SetNeedle(FoldText(text.trimmed()));
        // An empty needle is contained in every text, so the popup is hidden rather than offering
        // the whole list.
        if (text.trimmed().isEmpty() || filter->rowCount() == 0)
            completer->popup()->hide();
        else
            completer->complete();
    });
    connect(completer, qOverload<const QModelIndex&>(&QCompleter::activated), this,
            [this, filter, completer](const QModelIndex& i) {
                // The index belongs to the completer's own proxy. It is mapped to the filter's row
                // first and then to the list's row; using it directly would choose the wrong
                // entry.
                const auto* offered = qobject_cast<const QAbstractProxyModel*>(completer->completionModel());
                const QModelIndex inFilter = offered ? offered->mapToSource(i) : i;
                const QModelIndex source = filter->mapToSource(inFilter);
                if (!source.isValid())
                    return;
                setting_ = true;
                setCurrentIndex(source.row());
                setting_ = false;
                typed_ = false;
                // setCurrentIndex() does not emit activated(), so the choice is reported here,
                // after setting_ is down again, or Chosen() would ignore it.
                Chosen(source.row());
            });
    connect(lineEdit(), &QLineEdit::textEdited, this, &DropList::Typed);
    connect(lineEdit(), &QLineEdit::editingFinished, this, &DropList::TypingFinished);
    // Entries added before this call have no folded text yet.
    SetFolded(0);
    SetData(value_);
}

void DropList::SetFolded(int from) {
    if (!IsTypeToFind())
        return;
    for (int i = from; i < count(); ++i)
        setItemData(i, FoldText(itemText(i)), FoldedRole);
}

// Compares whole texts, unlike the filter's contains(). When several entries fold to the same
// text, the first one is taken.
int DropList::FindText(const QString& text) const {
    const QString folded = FoldText(text.trimmed());
    for (int i = 0; i < count(); ++i)
        if (itemData(i, FoldedRole).toString() == folded)
            return i;
    return -1;
}

// Connected to textEdited, which the line edit emits for the user's edits but not for setText().
void DropList::Typed() {
    typed_ = true;
}

void DropList::TypingFinished() {
    // editingFinished also comes when the focus merely leaves the field; without an edit there is
    // nothing to report.
    if (!typed_)
        return;
    const QString text = currentText().trimmed();
    // Emptying the field is a choice too: index -1 leads to a null value.
    const int i = text.isEmpty() ? -1 : FindText(text);
    if (!text.isEmpty() && i < 0)
        return; // stays typed: OK says why
    typed_ = false;
    setting_ = true;
    setCurrentIndex(i);
    setting_ = false;
    Chosen(i);
}

Value DropList::GetData() const {
    if (!typed_)
        return value_;
    // What was typed and not yet confirmed counts as it would once confirmed.
    const QString text = currentText().trimmed();
    if (text.isEmpty())
        return Value();
    const int i = FindText(text);
    return i >= 0 ? GetKey(i) : value_;
}

bool DropList::Accept() const {
    return !typed_ || currentText().trimmed().isEmpty() || FindText(currentText()) >= 0;
}

QString DropList::Error() const {
    return tr("There is no %1 \"%2\" in the list. Choose one of the list's entries, or empty the field.")
        .arg(what_, currentText().trimmed());
}

// Stores the key even when FindKey() gives -1, and does not run WhenAction.
void DropList::SetData(const Value& key) {
    typed_ = false;
    value_ = key;
    setting_ = true;
    setCurrentIndex(FindKey(key));
    setting_ = false;
    update();
}

void DropList::Chosen(int index) {
    if (setting_)
        return;
    // Both members are settled before WhenAction runs, so a handler that calls GetData() gets the
    // new key.
    typed_ = false;
    value_ = GetKey(index);
    if (WhenAction)
        WhenAction();
}

void DropList::paintEvent(QPaintEvent* event) {
    const int i = currentIndex();
    const QVariant paper = i >= 0 ? itemData(i, Qt::BackgroundRole) : QVariant();
    const QVariant ink = i >= 0 ? itemData(i, Qt::ForegroundRole) : QVariant();
    if ((!paper.isValid() && !ink.isValid()) || isEditable()) {
        QComboBox::paintEvent(event);
        return;
    }
    // The chosen entry shows in its own colours in the closed field too.
    QStylePainter painter(this);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    // This draws the frame and arrow but not the text, which follows below in the entry's colours.
    painter.drawComplexControl(QStyle::CC_ComboBox, opt);
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
    if (paper.isValid())
        painter.fillRect(field, paper.value<QColor>());
    if (ink.isValid())
        painter.setPen(ink.value<QColor>());
    painter.drawText(field.adjusted(3, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft, currentText());
}

} // namespace kit
