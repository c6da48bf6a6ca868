/*
 * Lets the user choose a label sheet, the place of the first label and the set of boards, and
 * shows, prints or saves the pages as PDF. A change of these leads to Changed, which sets the
 * printer's page layout, the counts and the buttons and then has the preview drawn again. The
 * preview asks for its pages through paintRequested, where Sheet, Kind and StartAt read the
 * current choices. Printing takes the same way with printing set, while a PDF is drawn directly.
 */
#include "reports/LabelPreviewDlg.h"

#include "forms/FormSetup.h"
#include "kit/sql/Session.h"
#include "kit/ui/Prompts.h"
#include "kit/ui/Seam.h"
#include "kit/ui/TextKeys.h"
#include "reports/PrintPreview.h"
#include "reports/SaveChoice.h"
#include "ui_LabelPreviewLayout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGraphicsView>
#include <QLabel>
#include <QLocale>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

QString Number(qsizetype n) {
    return QLocale(QLocale::English).toString(static_cast<qlonglong>(n));
}

} // namespace

LabelPreviewDlg::LabelPreviewDlg(kit::Session& session, std::unique_ptr<LabelSheet> chosen_,
                                 std::vector<int64_t> listed_, QWidget* parent)
    : QDialog(parent), form_(SetUpForm<Ui::LabelPreviewLayout>(this)), L_Sheet(*form_->L_Sheet),
      DL_Sheet(*form_->DL_Sheet), L_Start(*form_->L_Start), SP_Start(*form_->SP_Start), O_All(*form_->O_All),
      L_Count(*form_->L_Count), W_Preview(*form_->W_Preview), BTN_Print(*form_->BTN_Print),
      BTN_Pdf(*form_->BTN_Pdf), BTN_Close(*form_->BTN_Close), session_(session), chosen(std::move(chosen_)),
      listed(std::move(listed_)) {
    CtrlLayout();
    Changed();
}

LabelPreviewDlg::~LabelPreviewDlg() = default;

void LabelPreviewDlg::CtrlLayout() {
    connect(&BTN_Close, &QPushButton::clicked, this, &QDialog::reject);
    kit::KeepDialogKeys(*this);
    for (int k = 0; k < LabelSheet::KindCount; ++k)
        DL_Sheet.addItem(LabelSheet::FormatOf(static_cast<LabelSheet::Kind>(k)).name, k);
    // Set before the signal is connected: Changed uses preview, which is made only further down.
    DL_Sheet.setCurrentIndex(0);
    connect(&DL_Sheet, &QComboBox::currentIndexChanged, this, [this] { Changed(); });
    SP_Start.setRange(1, LabelSheet::FormatOf(LabelSheet::A4_3x8).PerPage());
    connect(&SP_Start, &QSpinBox::valueChanged, this, [this] { Changed(); });
    // Offered when at most one label was chosen and the list holds more: 1 out of 50 offers it, 3
    // out of 50 don't.
    const bool offerAll = listed.size() > chosen->Labels().size() && chosen->Labels().size() <= 1;
    O_All.setText(tr("All %1 listed boards").arg(Number(static_cast<qsizetype>(listed.size()))));
    O_All.setVisible(offerAll);
    connect(&O_All, &QCheckBox::toggled, this, [this] { AllToggled(); });
    connect(&BTN_Print, &QPushButton::clicked, this, &LabelPreviewDlg::PrintLabels);
    connect(&BTN_Pdf, &QPushButton::clicked, this, &LabelPreviewDlg::SavePdf);

    // Puts the origin at the corner of the paper instead of the printable area.
    printer.setFullPage(true);
    preview = new QPrintPreviewWidget(&printer, &W_Preview);
    preview->setObjectName(QStringLiteral("preview"));
    preview->setAccessibleName(tr("Labels as printed"));
    W_Preview.layout()->addWidget(preview);
    // Emitted for updatePreview and for print alike, so printing is what tells paper from screen
    // here.
    connect(preview, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter* p) { Sheet().Print(*p, Kind(), StartAt(), !printing); });
    // The form orders the choices and Close; the pages (the preview's view of them) go between.
    if (auto* pages = preview->findChild<QGraphicsView*>()) {
        QWidget::setTabOrder(&BTN_Pdf, pages);
        QWidget::setTabOrder(pages, &BTN_Close);
    }
    DL_Sheet.setFocus();
}

LabelSheet::Kind LabelPreviewDlg::Kind() const {
    return static_cast<LabelSheet::Kind>(std::max(0, DL_Sheet.currentData().toInt()));
}

int LabelPreviewDlg::StartAt() const {
    return SP_Start.isEnabled() ? SP_Start.value() : 1;
}

const LabelSheet& LabelPreviewDlg::Sheet() const {
    // The box can be ticked while all is still empty, as when its labels could not be read; the
    // chosen ones then stand in.
    return O_All.isChecked() && all ? *all : *chosen;
}

void LabelPreviewDlg::AllToggled() {
    // Read at the first tick only and kept, so ticking again later costs no query.
    if (O_All.isChecked() && !all) {
        auto sheet = std::make_unique<LabelSheet>(session_, listed);
        if (sheet->ReadFailed()) {
            kit::PromptReadFailure(session_, kit::Unread::Labels);
            // Emits toggled and so runs this method again, this time through to Changed with the
            // box off; nothing is left to do after it.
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
        // Lowering the maximum can lower the value: a start of 20 becomes 10 on a sheet of 10.
        // Without the blocker that would call Changed again before this run is through.
        SP_Start.setMaximum(std::max(1, f.PerPage()));
    }
    // Must be set before updatePreview, which lays out its pages by the printer.
    printer.setPageLayout(LabelSheet::PageLayout(Kind()));
    const qsizetype labels = static_cast<qsizetype>(Sheet().Labels().size());
    // Read only now that the start fits the sheet.
    const int pages = Sheet().PageCount(Kind(), StartAt());
    const QString labelCount = labels == 1 ? tr("1 label") : tr("%1 labels").arg(Number(labels));
    QString pageCount;
    if (f.PerPage() > 1)
        pageCount = pages == 1 ? tr("1 sheet") : tr("%1 sheets").arg(Number(pages));
    else
        pageCount = pages == 1 ? tr("1 roll label") : tr("%1 roll labels").arg(Number(pages));
    L_Count.setText(tr("%1 on %2").arg(labelCount, pageCount));
    BTN_Print.setEnabled(labels > 0);
    BTN_Pdf.setEnabled(labels > 0);
    preview->updatePreview();
    preview->fitToWidth();
}

void LabelPreviewDlg::PrintLabels() {
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(tr("Print labels"));
    if (kit::Ui().RunDialog(dialog) != QDialog::Accepted)
        return;
    // The labels are placed for the chosen sheet's paper, whatever paper the printer had.
    printer.setFullPage(true);
    printer.setPageLayout(LabelSheet::PageLayout(Kind()));
    // print emits paintRequested before it returns, so the flag is needed just around this call.
    printing = true;
    preview->print();
    printing = false;
}

void LabelPreviewDlg::SavePdf() {
    const QString path = ChooseSavePath(tr("Save as PDF"), tr("PDF files (*.pdf)"), tr("Labels.pdf"),
                                        QStringLiteral("pdf"));
    QString error;
    const LabelSheet& sheet = Sheet();
    // Taken once, so that the page layout and the drawing go by the same kind.
    const LabelSheet::Kind kind = Kind();
    const int start = StartAt();
    // An empty path ends it here without a message, as nothing was to be written.
    if (!path.isEmpty() && !WritePdf(
                               path, LabelSheet::PageLayout(kind),
                               [&](QPagedPaintDevice& pdf) { sheet.Print(pdf, kind, start); }, error))
        kit::PromptOK(tr("The file could not be written.\n\n%1").arg(error));
}

void ShowLabels(kit::Session& session, const std::vector<int64_t>& chosen, const std::vector<int64_t>& listed) {
    auto sheet = std::make_unique<LabelSheet>(session, chosen);
    if (sheet->ReadFailed()) {
        kit::PromptReadFailure(session, kit::Unread::Labels);
        return;
    }
    // The dialog gets its own copy of listed and reads those boards only when O_All is ticked.
    LabelPreviewDlg dlg(session, std::move(sheet), listed);
    kit::Exec(dlg);
}
