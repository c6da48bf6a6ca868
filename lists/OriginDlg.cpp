#include "lists/OriginDlg.h"

#include "db/Tables.h"

OriginDlg::OriginDlg() {
    InitLayout();
    OkCancel(ok, cancel);
    binding.Add(NAME, LE_Name);
    binding.Add(ORIGIN, LE_Origin);
    binding.Add(COMMENTARY, DE_Comment);
}

OriginDlg::~OriginDlg() = default;
