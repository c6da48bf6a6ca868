#include "boards/ActionDlg.h"

#include "db/Tables.h"
#include "forms/FormSetup.h"
#include "kit/sql/Session.h"
#include "kit/ui/Prompts.h"
#include "kit/ui/TextKeys.h"
#include "pictures/PictureStrip.h"
#include "ui_ActionLayout.h"

#include <QDateTime>
#include <vector>

ActionDlg::ActionDlg(kit::Session& session, int64_t pcbId, int kind, int64_t parentNumber, QWidget* parent)
    : QDialog(parent), form_(SetUpForm<Ui::ActionLayout>(this)), session_(session), L_Date(*form_->L_Date),
      E_Time(*form_->E_Time), O_Finished(*form_->O_Finished), L_Comment(*form_->L_Comment),
      DE_Comment(*form_->DE_Comment), E_ActionType(*form_->E_ActionType), E_PcbId(*form_->E_PcbId),
      E_ParentId(*form_->E_ParentId), W_Pictures(*form_->W_Pictures), ok(*form_->ok), cancel(*form_->cancel) {
    CtrlLayout();
    HideKeys();
    BuildForm(kind != Analysis);
    SetNewEntry(pcbId, kind, parentNumber);
    BuildBinding();
    DE_Comment.setFocus();
}

ActionDlg::ActionDlg(kit::Session& session, int64_t entryId, QWidget* parent)
    : QDialog(parent), form_(SetUpForm<Ui::ActionLayout>(this)), session_(session), L_Date(*form_->L_Date),
      E_Time(*form_->E_Time), O_Finished(*form_->O_Finished), L_Comment(*form_->L_Comment),
      DE_Comment(*form_->DE_Comment), E_ActionType(*form_->E_ActionType), E_PcbId(*form_->E_PcbId),
      E_ParentId(*form_->E_ParentId), W_Pictures(*form_->W_Pictures), ok(*form_->ok), cancel(*form_->cancel) {
    CtrlLayout();
    HideKeys();
    BuildBinding();
    found = ReadEntry(entryId);
    // An analysis hangs from the root whatever was stored for it: a stored parent other than 0
    // counts as changed, so that OK moves the entry under the root in the tree too.
    BuildForm(found && E_ActionType.GetData().ToInt64() != Analysis);
    if (found)
        picturesReadError = !pictures->Show(E_PcbId.GetData().ToInt64(), entryId);
    DE_Comment.setFocus();
}

ActionDlg::~ActionDlg() = default;

void ActionDlg::CtrlLayout() {
    connect(&ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(&cancel, &QPushButton::clicked, this, &QDialog::reject);
    kit::KeepDialogKeys(*this);
    E_Time.SetNotNull(true);
    // Room for the seconds with any font.
    E_Time.setMinimumWidth(E_Time.fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000 00:00:00")) +
                           E_Time.fontMetrics().averageCharWidth() * 3);
    pictures = new PictureStrip(W_Pictures, session_);
    // A row of thumbnails with their captions: a larger window gives its room to the comment.
    W_Pictures.setFixedHeight(kit::Zy(112));
    // The form orders its own controls; the picture strip's go between the comment and OK.
    QWidget* previous = &DE_Comment;
    for (const char* name : {"LV_Pictures", "BTN_AddPictures", "BTN_RemovePicture"})
        if (auto* w = W_Pictures.findChild<QWidget*>(QLatin1String(name))) {
            QWidget::setTabOrder(previous, w);
            previous = w;
        }
    QWidget::setTabOrder(previous, &ok);
    QWidget::setTabOrder(&ok, &cancel);
}

void ActionDlg::HideKeys() {
    E_ActionType.hide();
    E_PcbId.hide();
    E_ParentId.hide();
}

void ActionDlg::BuildForm(bool action) {
    isAction = action;
    setWindowTitle(action ? tr("Action") : tr("Analysis"));
    O_Finished.setVisible(action);
    // An analysis hangs from the root, whatever was stored for it.
    if (!action)
        E_ParentId.SetData(0);
}

void ActionDlg::accept() {
    // A date the field cannot read, or none, is never stored: the user is told and taken there.
    if (!kit::FieldsAccepted(*this))
        return;
    if (store_ && !store_())
        return;
    QDialog::accept();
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
    return binding.Load(session_, PCB_ACTION, ID, entryId);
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
