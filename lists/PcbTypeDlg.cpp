/*
 * Hands LabelsDlg its form and PCB_TYPE; all behaviour is inherited.
 */
#include "lists/PcbTypeDlg.h"

#include "db/Tables.h"
#include "ui_PcbTypesLayout.h"

PcbTypeDlg::PcbTypeDlg(kit::Session& session, QWidget* parent)
    : LabelsDlg(session, parent, &BuildForm<Ui::PcbTypesLayout>, PCB_TYPE) {}
