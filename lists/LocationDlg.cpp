#include "lists/LocationDlg.h"

#include "app/Tables.h"

LocationDlg::LocationDlg() {
    InitLayout();
    Acceptor(ok);
    SetDefaultButton(ok);
    Rejector(cancel);
    binding.Add(LABEL, LE_Label);
}

LocationDlg::~LocationDlg() = default;
