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
    static constexpr int FoldedRole = Qt::UserRole + 1; // the entry's text as typing finds it

    explicit DropList(QWidget* parent = nullptr);

    void Add(const Value& key, const Value& text);
    // Many entries at once, much faster than one by one for long lists.
    void AddList(const std::vector<std::pair<Value, Value>>& entries);
    void ClearList();
    int GetCount() const { return count(); }
    Value GetKey(int index) const;
    int FindKey(const Value& key) const;

    // Makes the list one the user can type into: typing offers every entry that contains the
    // typed text anywhere, whatever its case or accents ("moon" finds "Zeta Games - Moon Runner"),
    // and a text that is exactly an entry's chooses it. The value is still only ever an entry's
    // key: a typed text that names no entry is refused (Accept()), never taken for a value.
    // `what` names the entries in that refusal ("game").
    void SetTypeToFind(const QString& what);
    bool IsTypeToFind() const { return !what_.isEmpty(); }

    Value GetData() const override;
    void SetData(const Value& key) override;
    bool Accept() const override;
    QString Error() const override;
    // Called when the user chooses an entry.
    std::function<void()> WhenAction;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Chosen(int index);
    void Typed();
    void TypingFinished();
    // The entry whose text is exactly `text` (case and accents aside), or -1.
    int FindText(const QString& text) const;
    void SetFolded(int from);
    void SetColors(int index, const AttrText& a);
    Value value_;
    bool setting_ = false;
    QString what_;       // set when the user can type into the list
    bool typed_ = false; // the field holds typed text not yet taken as an entry
};

} // namespace kit
