#include "lists/OriginDlg.h"

#include "app/Tables.h"

OriginDlg::OriginDlg() {
    InitLayout();
    Acceptor(ok);
    SetDefaultButton(ok);
    Rejector(cancel);
    binding.Add(NAME, LE_Name);
    binding.Add(ORIGIN, LE_Origin);
    binding.Add(COMMENTARY, DE_Comment);
}

OriginDlg::~OriginDlg() = default;
