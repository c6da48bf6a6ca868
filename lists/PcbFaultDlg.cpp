/*
 * Joins the shared label list window to PCB_FAULT and its form.
 */
#include "lists/PcbFaultDlg.h"

#include "db/Tables.h"
#include "ui_PcbFaultsLayout.h"

PcbFaultDlg::PcbFaultDlg(kit::Session& session, QWidget* parent)
    : LabelsDlg(session, parent, &BuildForm<Ui::PcbFaultsLayout>, PCB_FAULT) {}
