/*
 * Shows a document in Qt's print preview and writes it to a PDF file, both through one painter
 * callback that is run afresh for each device. The painter can ask PagesToPaint how many pages to
 * paint; on the preview's recording device this caps the number and leaves the full count in
 * previewTotal. The paintRequested handler zeroes that count, runs the painter, then reads it to
 * decide on the note. Limit and count are shared by the whole process, not held per dialog.
 */
#include "reports/PrintPreview.h"

#include "kit/ui/Prompts.h"
#include "kit/ui/Seam.h"
#include "reports/SaveChoice.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLayout>
#include <QLocale>
#include <QPaintEngine>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSaveFile>
#include <QToolBar>
#include <algorithm>

namespace {
int previewLimit = 200;
int previewTotal = 0; // the pages of the document the preview last asked for
} // namespace

int PreviewPageLimit() {
    return previewLimit;
}

void SetPreviewPageLimit(int pages) {
    previewLimit = pages;
}

int PagesToPaint(const QPagedPaintDevice& printer, int pages) {
    // Qt's preview paints through a recording engine of its own, the only one of its kind here.
    const QPaintEngine* engine = printer.paintEngine();
    // A printer or a PDF writer leaves previewTotal untouched, which is how the paintRequested
    // handler tells a real print from a preview.
    if (!engine || engine->type() != QPaintEngine::Picture)
        return pages;
    // The total is kept uncapped because the note names it: 450 pages under a limit of 200 store
    // 450 and return 200.
    previewTotal = pages;
    return std::min(pages, previewLimit);
}

QPageLayout DefaultPageLayout() {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                       QPageLayout::Millimeter);
}

bool WritePdf(const QString& path, const QPageLayout& layout, const PagePainter& paint, QString& error) {
    // The file is replaced only once the whole of it is written.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = file.errorString();
        return false;
    }
    {
        // The writer lives in a block of its own so that it is gone before commit() closes the
        // file and renames it over the path.
        QPdfWriter pdf(&file);
        pdf.setResolution(1200);
        pdf.setPageLayout(layout);
        pdf.setCreator(QStringLiteral("DUVO"));
        paint(pdf);
    }
    // A write that failed while painting, on a full disk for instance, surfaces here, and the file
    // already at the path is left as it was.
    if (!file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}

void RunPrintPreview(const QString& title, const QString& pdfName, const PagePainter& paint,
                     const QPageLayout& pageLayout) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(pageLayout.isValid() ? pageLayout : DefaultPageLayout());
    QPrintPreviewDialog dialog(&printer, QApplication::activeWindow());
    dialog.setWindowTitle(title);
    // A long document is shown by its first pages, and says so.
    auto* note = new QLabel(&dialog);
    note->setObjectName(QStringLiteral("previewNote"));
    note->setWordWrap(true);
    note->setContentsMargins(6, 2, 6, 2);
    note->hide();
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&paint, note](QPrinter* p) {
        // Zeroed first, or the count of an earlier preview would pass for this run's.
        previewTotal = 0;
        paint(*p);
        if (previewTotal == 0)
            return; // printed, not previewed
        if (previewTotal > previewLimit) {
            note->setText(QCoreApplication::translate("PrintPreview",
                                                      "The preview shows the first %1 of the %2 pages; "
                                                      "printing and saving as PDF give every page.")
                              .arg(previewLimit)
                              .arg(QLocale().toString(previewTotal)));
            note->show();
        } else {
            // The painter runs again when the page setup changes, which can bring the count back
            // within the limit.
            note->hide();
        }
    });
    auto* save = new QAction(QStringLiteral("Save as PDF…"), &dialog);
    save->setObjectName(QStringLiteral("savePdf"));
    QObject::connect(save, &QAction::triggered, &dialog, [&] {
        const QString path =
            ChooseSavePath(QStringLiteral("Save as PDF"), QStringLiteral("PDF files (*.pdf)"), pdfName,
                           QStringLiteral("pdf"));
        QString error;
        // An empty path writes nothing and shows no message. The layout is read from the printer
        // at this moment, so an orientation chosen in the preview carries over to the PDF.
        if (!path.isEmpty() && !WritePdf(path, printer.pageLayout(), paint, error))
            kit::PromptOK(QStringLiteral("The file could not be written.\n\n") + error);
    });
    QAction* print = nullptr;
    if (QToolBar* bar = dialog.findChild<QToolBar*>()) {
        // The action is found by its text, translated in Qt's own context so that the match does
        // not depend on the interface language; without a match there is no Print button below.
        for (QAction* a : bar->actions())
            if (a->text() == QCoreApplication::translate("QPrintPreviewDialog", "Print"))
                print = a;
        bar->addSeparator();
        bar->addAction(save);
    } else {
        dialog.addAction(save);
    }
    // The toolbar hides what does not fit behind its "»": the two things the window is for stay
    // in sight as buttons of their own, whatever the width and the scale.
    auto* buttons = new QDialogButtonBox(&dialog);
    buttons->setObjectName(QStringLiteral("previewButtons"));
    if (print) {
        QPushButton* printButton = buttons->addButton(QCoreApplication::translate("PrintPreview", "&Print…"),
                                                      QDialogButtonBox::AcceptRole);
        printButton->setObjectName(QStringLiteral("printButton"));
        QObject::disconnect(buttons, &QDialogButtonBox::accepted, nullptr, nullptr);
        QObject::connect(printButton, &QPushButton::clicked, print, &QAction::trigger);
    }
    // ActionRole emits neither accepted() nor rejected(), so saving leaves the preview open.
    QPushButton* saveButton = buttons->addButton(QCoreApplication::translate("PrintPreview", "&Save as PDF…"),
                                                 QDialogButtonBox::ActionRole);
    saveButton->setObjectName(QStringLiteral("savePdfButton"));
    QObject::connect(saveButton, &QPushButton::clicked, save, &QAction::trigger);
    QPushButton* close = buttons->addButton(QDialogButtonBox::Close);
    QObject::connect(close, &QPushButton::clicked, &dialog, &QDialog::reject);
    if (QLayout* layout = dialog.layout()) {
        layout->addWidget(note);
        layout->addWidget(buttons);
    }
    kit::Ui().RunDialog(dialog);
}
