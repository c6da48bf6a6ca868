#include "lists/PcbTypeDlg.h"

#include "db/Tables.h"
#include "ui_PcbTypesLayout.h"

PcbTypeDlg::PcbTypeDlg(QWidget* parent) : LabelsDlg(parent, &BuildForm<Ui::PcbTypesLayout>, PCB_TYPE) {}
