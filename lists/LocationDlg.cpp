#include "lists/LocationDlg.h"

#include "db/Tables.h"

LocationDlg::LocationDlg() {
    InitLayout();
    OkCancel(ok, cancel);
    binding.Add(LABEL, LE_Label);
}

LocationDlg::~LocationDlg() = default;
