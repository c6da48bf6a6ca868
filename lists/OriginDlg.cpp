#include "lists/OriginDlg.h"

#include "db/Tables.h"
#include "forms/FormSetup.h"
#include "kit/ui/DocEdit.h"
#include "kit/ui/LineEdit.h"
#include "kit/ui/TextKeys.h"
#include "lists/RecordList.h"
#include "ui_OriginLayout.h"

#include <QTextDocument>

OriginDlg::OriginDlg(QWidget* parent, RecordList* records, kit::Value key)
    : QDialog(parent), form_(SetUpForm<Ui::OriginLayout>(this)), L_Name(*form_->L_Name),
      LE_Name(*form_->LE_Name), L_Origin(*form_->L_Origin), LE_Origin(*form_->LE_Origin),
      L_Comment(*form_->L_Comment), DE_Comment(*form_->DE_Comment), ok(*form_->ok), cancel(*form_->cancel),
      records_(records), key_(std::move(key)) {
    connect(&ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(&cancel, &QPushButton::clicked, this, &QDialog::reject);
    kit::KeepDialogKeys(*this);
    // Shown one line high: a narrow margin keeps that line clear of the scroll bar, which then
    // appears only when the field has more lines.
    LE_Name.document()->setDocumentMargin(1);
    LE_Origin.document()->setDocumentMargin(1);
    binding.Add(NAME, LE_Name);
    binding.Add(ORIGIN, LE_Origin);
    binding.Add(COMMENTARY, DE_Comment);
}

OriginDlg::~OriginDlg() = default;

void OriginDlg::accept() {
    if (records_ && !records_->Store(binding, key_))
        return;
    QDialog::accept();
}
