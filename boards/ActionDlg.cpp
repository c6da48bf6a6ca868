#include "boards/ActionDlg.h"

#include "db/Tables.h"
#include "kit/sql/Session.h"
#include "pictures/PictureStrip.h"

#include <QDateTime>

ActionDlg::ActionDlg(int64_t pcbId, int kind, int64_t parentNumber) {
    CtrlLayout();
    HideKeys();
    BuildForm(kind != Analysis);
    SetNewEntry(pcbId, kind, parentNumber);
    BuildBinding();
    SetInitialFocus(DE_Comment);
}

ActionDlg::ActionDlg(int64_t entryId) {
    CtrlLayout();
    HideKeys();
    BuildBinding();
    found = ReadEntry(entryId);
    // An analysis hangs from the root whatever was stored for it: a stored parent other than 0
    // counts as changed, so that OK moves the entry under the root in the tree too.
    BuildForm(found && E_ActionType.GetData().ToInt64() != Analysis);
    if (found)
        picturesReadError = !pictures->Show(E_PcbId.GetData().ToInt64(), entryId);
    SetInitialFocus(DE_Comment);
}

ActionDlg::~ActionDlg() = default;

void ActionDlg::CtrlLayout() {
    InitLayout();
    OkCancel(ok, cancel);
    E_Time.SetNotNull(true);
    pictures = new PictureStrip(W_Pictures);
    // Reading order: the date, the finished mark, the comment, its pictures, then OK and Cancel.
    std::vector<QWidget*> order{&E_Time, &O_Finished, &DE_Comment};
    for (const char* name : {"LV_Pictures", "BTN_AddPictures", "BTN_RemovePicture"})
        if (auto* w = W_Pictures.findChild<QWidget*>(QLatin1String(name)))
            order.push_back(w);
    order.push_back(&ok);
    order.push_back(&cancel);
    for (size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void ActionDlg::HideKeys() {
    E_ActionType.hide();
    E_PcbId.hide();
    E_ParentId.hide();
}

void ActionDlg::BuildForm(bool action) {
    isAction = action;
    Title(action ? QStringLiteral("Action") : QStringLiteral("Analysis"));
    O_Finished.setVisible(action);
    // An analysis hangs from the root, whatever was stored for it.
    if (!action)
        E_ParentId.SetData(0);
}

void ActionDlg::SetNewEntry(int64_t pcbId, int kind, int64_t parentNumber) {
    QDateTime now = QDateTime::currentDateTime();
    now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
    E_Time.SetData(now);
    E_PcbId.SetData(pcbId);
    E_ActionType.SetData(kind);
    if (kind == Action)
        E_ParentId.SetData(parentNumber);
}

void ActionDlg::BuildBinding() {
    binding.Add(PCB_ID, E_PcbId);
    binding.Add(PARENT_ID, E_ParentId);
    binding.Add(ACTION_DATE, E_Time);
    binding.Add(COMMENTARY, DE_Comment);
    binding.Add(FINISHED, O_Finished);
    binding.Add(ACTION_TYPE, E_ActionType);
}

bool ActionDlg::ReadEntry(int64_t entryId) {
    return binding.Load(kit::Session::Current(), PCB_ACTION, ID, entryId);
}

bool ActionDlg::PicturesChanged() const {
    return pictures->HasChanged();
}

kit::SqlStatement ActionDlg::InsertStatement() const {
    return binding.InsertStatement(PCB_ACTION);
}

kit::SqlStatement ActionDlg::UpdateStatement(int64_t entryId) const {
    return binding.UpdateStatement(PCB_ACTION, ID, entryId);
}

kit::WriteOutcome ActionDlg::Insert(kit::Session& session) {
    return binding.Insert(session, PCB_ACTION);
}

kit::WriteOutcome ActionDlg::Update(kit::Session& session, int64_t entryId) {
    return binding.Update(session, PCB_ACTION, ID, entryId);
}
