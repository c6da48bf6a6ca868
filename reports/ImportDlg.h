#pragma once

#include "reports/BoardImport.h"

#include <QDialog>
#include <QString>
#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace kit {
class Session;
}
namespace Ui {
class ImportLayout;
}

// "Import boards": which column fills which field, the first rows as they will be stored, every
// row that cannot be read and why; "Import" stores the readable rows in one transaction and
// closes the window, Cancel (also while the rows go in) stores nothing.
class ImportDlg : public QDialog {
    Q_OBJECT
public:
    ImportDlg(kit::Session& session, const QString& fileName, CsvTable table, QWidget* parent = nullptr);
    ~ImportDlg() override;

    void Refresh(); // after a change of the column choices
    void Import();
    BoardImport& Plan() { return plan; }

    void done(int result) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    const std::unique_ptr<Ui::ImportLayout> form_;

public:
    QLabel& L_File;
    QCheckBox& O_Header;
    QGroupBox& L_Columns;
    // In the order of the fields they fill: BoardImport::Field.
    std::array<QLabel*, BoardImport::FieldCount> L_Field;
    std::array<QComboBox*, BoardImport::FieldCount> DL_Column;
    QLabel& L_DateOrder;
    QComboBox& DL_DateOrder; // the entry's data: 0 day first, 1 month first
    QLabel& L_Preview;
    QTableView& TAB_preview;
    QLabel& L_Problems;
    QTableView& TAB_problems;
    QLabel& L_Summary;
    QProgressBar& PB_Progress;
    QPushButton& ok;
    QPushButton& cancel;

private:
    void CtrlLayout(const QString& fileName, const CsvTable& table);
    void SetupGrids();
    void FillColumnChoices();
    void ShowPreview();
    void ShowProblems();
    void ShowFile();
    static void WidenPopup(QComboBox& list);
    // Four choices a line where each shows its column's title whole, else two.
    void ArrangeColumns();
    int ColumnsWidth(int perLine) const;

    kit::Session& session_;
    BoardImport plan;
    QStandardItemModel* preview_ = nullptr;  // the first rows, as they will be stored
    QStandardItemModel* problems_ = nullptr; // every row refused or with cells left empty
    QString fileName_, separator_;
    int perLine_ = 4; // column choices a line
    bool importing = false;
    bool ended = false;           // done() was called: an import under way stops
    bool readFailureTold = false; // one box for the window
};

// File, "Import boards from CSV…": asks for the file, reads it and runs the preview on `session`.
void ImportBoards(kit::Session& session);
