#include "lists/LocationDlg.h"

#include "app/Tables.h"

LocationDlg::LocationDlg() {
    InitLayout();
    OkCancel(ok, cancel);
    binding.Add(LABEL, LE_Label);
}

LocationDlg::~LocationDlg() = default;
