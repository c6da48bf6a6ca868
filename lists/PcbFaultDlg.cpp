#include "lists/PcbFaultDlg.h"

#include "db/Tables.h"
#include "lists/LabelGrid.h"

PcbFaultDlg::PcbFaultDlg() {
    BuildForm();
    SetUpGrid();
    TAB_pcbFault.Query();
}

PcbFaultDlg::~PcbFaultDlg() = default;

void PcbFaultDlg::BuildForm() {
    InitLayout();
    Title(QStringLiteral("PCB Fault"));
    Breaker(BTN_Close, kit::IDCANCEL);
}

void PcbFaultDlg::SetUpGrid() {
    SetUpLabelGrid(TAB_pcbFault, PCB_FAULT, labelEdit);
}
