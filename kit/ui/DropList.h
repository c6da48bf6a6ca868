#pragma once

#include "kit/sql/DataCtrl.h"

#include <QComboBox>
#include <functional>
#include <utility>
#include <vector>

namespace kit {

// A list of (key, text) entries; its value is the chosen entry's key, or null. A key that names
// no entry can still be its value: the field then shows empty and gives that key back.
// Entries may carry their own colours (AttrText), shown in the list and in the closed field.
// Each entry keeps its key as its own item data (KeyRole), so the list's model is the one store.
class DropList : public QComboBox, public DataCtrl {
    Q_OBJECT
public:
    static constexpr int KeyRole = Qt::UserRole;

    explicit DropList(QWidget* parent = nullptr);

    void Add(const Value& key, const Value& text);
    // Many entries at once, much faster than one by one for long lists.
    void AddList(const std::vector<std::pair<Value, Value>>& entries);
    void ClearList();
    int GetCount() const { return count(); }
    Value GetKey(int index) const;
    int FindKey(const Value& key) const;

    Value GetData() const override { return value_; }
    void SetData(const Value& key) override;
    // Called when the user chooses an entry.
    std::function<void()> WhenAction;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Chosen(int index);
    void SetColors(int index, const AttrText& a);
    Value value_;
    bool setting_ = false;
};

} // namespace kit
