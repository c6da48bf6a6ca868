#include "lists/PcbFaultDlg.h"

#include "db/Tables.h"
#include "ui_PcbFaultsLayout.h"

PcbFaultDlg::PcbFaultDlg(QWidget* parent) : LabelsDlg(parent, &BuildForm<Ui::PcbFaultsLayout>, PCB_FAULT) {}
