#include "kit/ui/DropList.h"

#include "kit/ui/Colors.h"

#include <QStylePainter>

namespace kit {

DropList::DropList(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(4);
    connect(this, qOverload<int>(&QComboBox::activated), this, &DropList::Chosen);
}

void DropList::Add(const Value& key, const Value& text) {
    const AttrText a = text.ToAttr();
    setting_ = true;
    addItem(a.text);
    const int i = count() - 1;
    if (IsColor(a.ink))
        setItemData(i, ToQColor(a.ink), Qt::ForegroundRole);
    if (IsColor(a.paper))
        setItemData(i, ToQColor(a.paper), Qt::BackgroundRole);
    keys_.push_back(key);
    if (currentIndex() != FindKey(value_))
        setCurrentIndex(FindKey(value_));
    setting_ = false;
}

void DropList::ClearList() {
    setting_ = true;
    clear();
    keys_.clear();
    setting_ = false;
}

Value DropList::GetKey(int index) const {
    return index >= 0 && index < static_cast<int>(keys_.size()) ? keys_[index] : Value();
}

int DropList::FindKey(const Value& key) const {
    if (key.IsNull())
        return -1;
    for (size_t i = 0; i < keys_.size(); ++i)
        if (keys_[i] == key || (keys_[i].IsNumber() && key.IsNumber() && keys_[i].ToInt64() == key.ToInt64()))
            return static_cast<int>(i);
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
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
    if (paper.isValid())
        painter.fillRect(field, paper.value<QColor>());
    if (ink.isValid())
        painter.setPen(ink.value<QColor>());
    painter.drawText(field.adjusted(3, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft, currentText());
}

} // namespace kit
