#include "boards/RemovedDlg.h"

#include "kit/sql/Dates.h"
#include "kit/sql/Session.h"
#include "kit/ui/Prompts.h"

RemovedDlg::RemovedDlg() {
    Title(QStringLiteral("Recently removed"));
    SetLayoutSize(360, 200);
    TAB_removed.setObjectName(QStringLiteral("TAB_removed"));
    TAB_removed.setAccessibleName(QStringLiteral("Recently removed"));
    TAB_removed.AddKey();
    TAB_removed.AddColumn(QStringLiteral("Removed"), 90);
    TAB_removed.AddColumn(QStringLiteral("Kind"), 60);
    TAB_removed.AddColumn(QStringLiteral("What"), 140);
    const auto name = [](kit::Button& b, const QString& text, const char* object) {
        b.setText(text);
        b.setObjectName(QString::fromLatin1(object));
        b.setAccessibleName(QString(text).remove(QLatin1Char('&')));
    };
    name(BTN_Restore, QStringLiteral("&Restore"), "BTN_Restore");
    name(BTN_Empty, QStringLiteral("&Empty"), "BTN_Empty");
    name(BTN_Close, QStringLiteral("Close"), "BTN_Close");
    Place(TAB_removed, 4, 8, 292, 188, kit::HAnchor::Both, kit::VAnchor::Both);
    Place(BTN_Restore, 300, 8, 56, 15, kit::HAnchor::Right, kit::VAnchor::Top);
    Place(BTN_Empty, 300, 28, 56, 15, kit::HAnchor::Right, kit::VAnchor::Top);
    Place(BTN_Close, 300, 181, 56, 15, kit::HAnchor::Right, kit::VAnchor::Bottom);
    Breaker(BTN_Close, kit::IDCANCEL);
    connect(&BTN_Restore, &QPushButton::clicked, this, [this] { RestoreSelected(); });
    connect(&BTN_Empty, &QPushButton::clicked, this, [this] { EmptyAll(); });
    // Enter and the double click restore, as the menu's "Restore" does.
    TAB_removed.AddAction(kit::RowAction::Edit, QStringLiteral("Restore"), [this] { RestoreSelected(); });
    Load();
}

RemovedDlg::~RemovedDlg() = default;

void RemovedDlg::Load() {
    TAB_removed.Clear();
    kit::Session& db = kit::Session::Current();
    if (!RemovedItems::List(db, items_)) {
        items_.clear();
        kit::PromptReadFailure(db);
    }
    for (size_t i = 0; i < items_.size(); ++i) {
        const RemovedItems::Item& item = items_[i];
        TAB_removed.Add({kit::Value(static_cast<int64_t>(i)),
                         item.removed.isValid() ? kit::Value(kit::FormatDateTime(item.removed)) : kit::Value(),
                         item.board ? QStringLiteral("Board") : item.picture ? QStringLiteral("Picture") : QStringLiteral("Log entry"), item.what});
    }
    if (TAB_removed.GetCount() > 0)
        TAB_removed.SetCursor(0);
    UpdateButtons();
}

void RemovedDlg::UpdateButtons() {
    BTN_Restore.setEnabled(!items_.empty()); // a row is always current while there are any
    BTN_Empty.setEnabled(!items_.empty());
}

void RemovedDlg::RestoreSelected() {
    const int row = TAB_removed.GetCursor();
    if (row < 0)
        return;
    const size_t index = static_cast<size_t>(TAB_removed.Get(row, 0).ToInt64());
    if (index >= items_.size())
        return;
    kit::Session& db = kit::Session::Current();
    int64_t id = 0;
    const kit::WriteOutcome outcome = RemovedItems::Restore(db, items_[index].action, id);
    if (outcome == kit::WriteOutcome::Removed)
        kit::PromptOK(QStringLiteral("This was put back already."));
    else if (outcome != kit::WriteOutcome::Done)
        kit::PromptWrite([outcome] { return outcome; }, {},
                         [&db] { kit::PromptFailure(QStringLiteral("It could not be restored."), db); });
    Load();
}

void RemovedDlg::EmptyAll() {
    if (items_.empty() ||
        !kit::PromptYesNoSafe(QStringLiteral("Let go of everything removed, with its pictures, for good ?")))
        return;
    kit::Session& db = kit::Session::Current();
    db.ClearError();
    if (!RemovedItems::Empty(db))
        kit::PromptFailure(QStringLiteral("The list could not be emptied."), db);
    Load();
}
