#pragma once

#include "reports/LabelSheet.h"

#include <QDialog>
#include <QPrinter>
#include <cstdint>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPrintPreviewWidget;
class QPushButton;
class QSpinBox;

namespace kit {
class Session;
}
namespace Ui {
class LabelPreviewLayout;
}

// "Labels": the labels of the boards chosen in the PCB list, as they will print on the sheet
// chosen, from the label chosen to start at; printed from here or saved as a PDF file. When one
// board was chosen, the labels of every board the list showed are offered too.
class LabelPreviewDlg : public QDialog {
    Q_OBJECT
public:
    // `listed` is offered when it holds more boards than `chosen`.
    LabelPreviewDlg(kit::Session& session, std::unique_ptr<LabelSheet> chosen, std::vector<int64_t> listed,
                    QWidget* parent = nullptr);
    ~LabelPreviewDlg() override;

    LabelSheet::Kind Kind() const;
    int StartAt() const;
    const LabelSheet& Sheet() const;
    QPrintPreviewWidget& Preview() const { return *preview; }
    QPrinter& Printer() { return printer; }

    void PrintLabels();
    void SavePdf();

private:
    const std::unique_ptr<Ui::LabelPreviewLayout> form_;

public:
    QLabel& L_Sheet;
    QComboBox& DL_Sheet; // the entry's data: its LabelSheet::Kind
    QLabel& L_Start;
    QSpinBox& SP_Start;
    QCheckBox& O_All;
    QLabel& L_Count;
    QWidget& W_Preview; // the place of the pages
    QPushButton& BTN_Print;
    QPushButton& BTN_Pdf;
    QPushButton& BTN_Close;

private:
    void CtrlLayout();
    void Changed();
    void AllToggled();

    kit::Session& session_;
    std::unique_ptr<LabelSheet> chosen, all;
    std::vector<int64_t> listed;
    QPrinter printer{QPrinter::HighResolution};
    QPrintPreviewWidget* preview = nullptr;
    bool printing = false; // the preview's pages go to the printer: no outlines
};

// "Print labels…" of the PCB list: the "Labels" window for boards `chosen`, offering all the
// boards `listed` too when only one is chosen; read from `session`.
void ShowLabels(kit::Session& session, const std::vector<int64_t>& chosen, const std::vector<int64_t>& listed);
