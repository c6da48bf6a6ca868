#pragma once

#include "forms/LabelPreviewLayout.h"
#include "reports/LabelSheet.h"

#include <QPrinter>
#include <cstdint>
#include <memory>
#include <vector>

class QPrintPreviewWidget;

// "Labels": the labels of the boards chosen in the PCB list, as they will print on the sheet
// chosen, from the label chosen to start at; printed from here or saved as a PDF file. When one
// board was chosen, the labels of every board the list showed are offered too.
class LabelPreviewDlg : public WithLabelPreviewLayout<kit::TopWindow> {
    Q_OBJECT
public:
    // `listed` is offered when it holds more boards than `chosen`.
    LabelPreviewDlg(std::unique_ptr<LabelSheet> chosen, std::vector<int64_t> listed);
    ~LabelPreviewDlg() override;

    LabelSheet::Kind Kind() const;
    int StartAt() const;
    const LabelSheet& Sheet() const;
    QPrintPreviewWidget& Preview() const { return *preview; }
    QPrinter& Printer() { return printer; }

    void PrintLabels();
    void SavePdf();

private:
    void CtrlLayout();
    void Changed();
    void AllToggled();

    std::unique_ptr<LabelSheet> chosen, all;
    std::vector<int64_t> listed;
    QPrinter printer{QPrinter::HighResolution};
    QPrintPreviewWidget* preview = nullptr;
    bool printing = false; // the preview's pages go to the printer: no outlines
};
