#include "lists/LocationDlg.h"

#include "db/Tables.h"
#include "forms/FormSetup.h"
#include "kit/ui/LineEdit.h"
#include "kit/ui/TextKeys.h"
#include "lists/RecordList.h"
#include "ui_LocationLayout.h"

#include <QTextDocument>

LocationDlg::LocationDlg(QWidget* parent, RecordList* records, kit::Value key)
    : QDialog(parent), form_(SetUpForm<Ui::LocationLayout>(this)), L_Label(*form_->L_Label),
      LE_Label(*form_->LE_Label), ok(*form_->ok), cancel(*form_->cancel), records_(records),
      key_(std::move(key)) {
    connect(&ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(&cancel, &QPushButton::clicked, this, &QDialog::reject);
    kit::KeepDialogKeys(*this);
    // Shown one line high: a narrow margin keeps that line clear of the scroll bar, which then
    // appears only when the label has more lines.
    LE_Label.document()->setDocumentMargin(1);
    LE_Label.setFocus();
    binding.Add(LABEL, LE_Label);
}

LocationDlg::~LocationDlg() = default;

void LocationDlg::accept() {
    if (records_ && !records_->Store(binding, key_))
        return;
    QDialog::accept();
}
