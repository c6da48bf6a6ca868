#include "reports/LabelPreviewDlg.h"

#include "kit/sql/Session.h"
#include "kit/ui/Prompts.h"
#include "kit/ui/Seam.h"
#include "reports/PrintPreview.h"
#include "reports/SaveChoice.h"

#include <QLocale>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

QString Count(qsizetype n, const char* one, const char* many) {
    return n == 1 ? QStringLiteral("1 ") + QString::fromUtf8(one)
                  : QLocale(QLocale::English).toString(static_cast<qlonglong>(n)) + QLatin1Char(' ') +
                        QString::fromUtf8(many);
}

} // namespace

LabelPreviewDlg::LabelPreviewDlg(std::unique_ptr<LabelSheet> chosen_, std::vector<int64_t> listed_)
    : chosen(std::move(chosen_)), listed(std::move(listed_)) {
    CtrlLayout();
    Changed();
}

LabelPreviewDlg::~LabelPreviewDlg() = default;

void LabelPreviewDlg::CtrlLayout() {
    InitLayout();
    Rejector(BTN_Close);
    for (int k = 0; k < LabelSheet::KindCount; ++k)
        DL_Sheet.Add(k, LabelSheet::FormatOf(static_cast<LabelSheet::Kind>(k)).name);
    DL_Sheet.SetData(0);
    DL_Sheet.WhenAction = [this] { Changed(); };
    SP_Start.setRange(1, LabelSheet::FormatOf(LabelSheet::A4_3x8).PerPage());
    connect(&SP_Start, qOverload<int>(&QSpinBox::valueChanged), this, [this] { Changed(); });
    const bool offerAll = listed.size() > chosen->Labels().size() && chosen->Labels().size() <= 1;
    O_All.setText(QStringLiteral("All %1 listed boards")
                      .arg(QLocale(QLocale::English).toString(static_cast<qlonglong>(listed.size()))));
    O_All.setVisible(offerAll);
    connect(&O_All, &QCheckBox::toggled, this, [this] { AllToggled(); });
    connect(&BTN_Print, &QPushButton::clicked, this, [this] { PrintLabels(); });
    connect(&BTN_Pdf, &QPushButton::clicked, this, [this] { SavePdf(); });

    printer.setFullPage(true);
    auto* box = new QVBoxLayout(&W_Preview);
    box->setContentsMargins(0, 0, 0, 0);
    preview = new QPrintPreviewWidget(&printer, &W_Preview);
    preview->setObjectName(QStringLiteral("preview"));
    preview->setAccessibleName(QStringLiteral("Labels as printed"));
    box->addWidget(preview);
    connect(preview, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter* p) { Sheet().Print(*p, Kind(), StartAt(), !printing); });
    SetInitialFocus(DL_Sheet);
    // The choices in reading order, then the pages.
    const std::vector<QWidget*> order{&DL_Sheet, &SP_Start,  &O_All, &BTN_Print,
                                      &BTN_Pdf,  &BTN_Close, preview};
    for (size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

LabelSheet::Kind LabelPreviewDlg::Kind() const {
    return static_cast<LabelSheet::Kind>(DL_Sheet.GetData().ToInt());
}

int LabelPreviewDlg::StartAt() const {
    return SP_Start.isEnabled() ? SP_Start.value() : 1;
}

const LabelSheet& LabelPreviewDlg::Sheet() const {
    return O_All.isChecked() && all ? *all : *chosen;
}

void LabelPreviewDlg::AllToggled() {
    if (O_All.isChecked() && !all) {
        auto sheet = std::make_unique<LabelSheet>(kit::Session::Current(), listed);
        if (sheet->ReadFailed()) {
            kit::PromptReadFailure(*kit::Session::Default());
            O_All.setChecked(false);
            return;
        }
        all = std::move(sheet);
    }
    Changed();
}

void LabelPreviewDlg::Changed() {
    const LabelSheet::Format& f = LabelSheet::FormatOf(Kind());
    {
        // A roll has no used part to skip; a smaller sheet takes the start back to its last label.
        const QSignalBlocker quiet(SP_Start);
        SP_Start.setEnabled(f.PerPage() > 1);
        SP_Start.setMaximum(std::max(1, f.PerPage()));
    }
    printer.setPageLayout(LabelSheet::PageLayout(Kind()));
    const qsizetype labels = static_cast<qsizetype>(Sheet().Labels().size());
    const int pages = Sheet().PageCount(Kind(), StartAt());
    L_Count.setText(
        Count(labels, "label", "labels") + QStringLiteral(" on ") +
        Count(pages, f.PerPage() > 1 ? "sheet" : "roll label", f.PerPage() > 1 ? "sheets" : "roll labels"));
    BTN_Print.setEnabled(labels > 0);
    BTN_Pdf.setEnabled(labels > 0);
    preview->updatePreview();
    preview->fitToWidth();
}

void LabelPreviewDlg::PrintLabels() {
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Print labels"));
    if (kit::Ui().RunDialog(dialog) != QDialog::Accepted)
        return;
    // The labels are placed for the chosen sheet's paper, whatever paper the printer had.
    printer.setFullPage(true);
    printer.setPageLayout(LabelSheet::PageLayout(Kind()));
    printing = true;
    preview->print();
    printing = false;
}

void LabelPreviewDlg::SavePdf() {
    const QString path = ChooseSavePath(QStringLiteral("Save as PDF"), QStringLiteral("PDF files (*.pdf)"),
                                        QStringLiteral("Labels.pdf"), QStringLiteral("pdf"));
    QString error;
    const LabelSheet& sheet = Sheet();
    const LabelSheet::Kind kind = Kind();
    const int start = StartAt();
    if (!path.isEmpty() && !WritePdf(
                               path, LabelSheet::PageLayout(kind),
                               [&](QPagedPaintDevice& pdf) { sheet.Print(pdf, kind, start); }, error))
        kit::PromptOK(QStringLiteral("The file could not be written.\n\n") + error);
}

void ShowLabels(const std::vector<int64_t>& chosen, const std::vector<int64_t>& listed) {
    auto sheet = std::make_unique<LabelSheet>(kit::Session::Current(), chosen);
    if (sheet->ReadFailed()) {
        kit::PromptReadFailure(*kit::Session::Default());
        return;
    }
    LabelPreviewDlg dlg(std::move(sheet), listed);
    dlg.Run();
}
