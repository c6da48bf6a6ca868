#pragma once

#include "forms/ImportLayout.h"
#include "reports/BoardImport.h"

#include <QString>

// "Import boards": which column fills which field, the first rows as they will be stored, every
// row that cannot be read and why; "Import" stores the readable rows in one transaction.
class ImportDlg : public WithImportLayout<kit::TopWindow> {
    Q_OBJECT
public:
    ImportDlg(const QString& fileName, CsvTable table);
    ~ImportDlg() override;

    void Refresh(); // after a change of the column choices
    void Import();
    BoardImport& Plan() { return plan; }

private:
    void CtrlLayout(const QString& fileName, const CsvTable& table);
    void SetupGrids();
    void FillColumnChoices();
    void ShowPreview();
    void ShowProblems();
    void ShowFile();
    static void WidenPopup(kit::DropList& list);

    BoardImport plan;
    QString fileName_, separator_;
    bool importing = false;
    bool readFailureTold = false; // one box for the window
};

// File, "Import boards from CSV…": asks for the file, reads it and runs the preview.
void ImportBoards();
