#include "lists/PcbTypeDlg.h"

#include "db/Tables.h"
#include "lists/LabelGrid.h"

PcbTypeDlg::PcbTypeDlg() {
    BuildForm();
    SetUpGrid();
    TAB_pcbType.Query();
}

PcbTypeDlg::~PcbTypeDlg() = default;

void PcbTypeDlg::BuildForm() {
    InitLayout();
    Title(QStringLiteral("PCB Type"));
    Breaker(BTN_Close, kit::IDCANCEL);
}

void PcbTypeDlg::SetUpGrid() {
    SetUpLabelGrid(TAB_pcbType, PCB_TYPE, labelEdit);
}
