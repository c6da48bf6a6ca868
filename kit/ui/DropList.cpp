#include "kit/ui/DropList.h"

#include "kit/ui/Colors.h"

#include <QStylePainter>

namespace kit {

namespace {
// Keys read from the database may come back as integers or texts of the same number.
bool SameKey(const Value& a, const Value& b) {
    if (a.IsNull() || b.IsNull())
        return false;
    return a == b || (a.IsNumber() && b.IsNumber() && a.ToInt64() == b.ToInt64());
}
} // namespace

DropList::DropList(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(4);
    connect(this, qOverload<int>(&QComboBox::activated), this, &DropList::Chosen);
}

void DropList::SetColors(int index, const AttrText& a) {
    if (IsColor(a.ink))
        setItemData(index, ToQColor(a.ink), Qt::ForegroundRole);
    if (IsColor(a.paper))
        setItemData(index, ToQColor(a.paper), Qt::BackgroundRole);
}

void DropList::Add(const Value& key, const Value& text) {
    const AttrText a = text.ToAttr();
    setting_ = true;
    addItem(a.text, QVariant::fromValue(key));
    const int i = count() - 1;
    SetColors(i, a);
    // A value set before its entry was added shows once the entry arrives.
    // (the combo box itself would choose the first entry added).
    const int current = currentIndex();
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
        const int row = first + static_cast<int>(i);
        setItemData(row, QVariant::fromValue(entries[i].first), KeyRole);
        SetColors(row, entries[i].second.ToAttr());
    }
    setCurrentIndex(FindKey(value_));
    setting_ = false;
}

void DropList::ClearList() {
    setting_ = true;
    clear();
    setting_ = false;
}

Value DropList::GetKey(int index) const {
    return index >= 0 && index < count() ? itemData(index, KeyRole).value<Value>() : Value();
}

int DropList::FindKey(const Value& key) const {
    if (key.IsNull())
        return -1;
    for (int i = 0; i < count(); ++i)
        if (SameKey(GetKey(i), key))
            return i;
    return -1;
}

void DropList::SetData(const Value& key) {
    value_ = key;
    setting_ = true;
    setCurrentIndex(FindKey(key));
    setting_ = false;
    update();
}

void DropList::Chosen(int index) {
    if (setting_)
        return;
    value_ = GetKey(index);
    if (WhenAction)
        WhenAction();
}

void DropList::paintEvent(QPaintEvent* event) {
    const int i = currentIndex();
    const QVariant paper = i >= 0 ? itemData(i, Qt::BackgroundRole) : QVariant();
    const QVariant ink = i >= 0 ? itemData(i, Qt::ForegroundRole) : QVariant();
    if (!paper.isValid() && !ink.isValid()) {
        QComboBox::paintEvent(event);
        return;
    }
    // The chosen entry shows in its own colours in the closed field too.
    QStylePainter painter(this);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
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
