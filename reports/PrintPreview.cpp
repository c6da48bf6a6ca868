#include "reports/PrintPreview.h"

#include "kit/ui/Prompts.h"
#include "kit/ui/Seam.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTemporaryFile>
#include <QToolBar>

QPageLayout DefaultPageLayout() {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                       QPageLayout::Millimeter);
}

bool WritePdf(const QString& path, const QPageLayout& layout, const PagePainter& paint, QString& error) {
    // Written beside the file first, so that a failure leaves an existing file as it was.
    QTemporaryFile part(QFileInfo(path).absoluteFilePath() + QStringLiteral(".XXXXXX"));
    if (!part.open()) {
        error = part.errorString();
        return false;
    }
    part.close();
    {
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(part.fileName());
        pdf.setPageLayout(layout);
        paint(pdf);
    }
    if (QFileInfo(part.fileName()).size() == 0) {
        error = QStringLiteral("Nothing could be written to %1.").arg(QFileInfo(path).absolutePath());
        return false;
    }
    QFile::remove(path);
    if (!QFile::rename(part.fileName(), path)) {
        error = QStringLiteral("%1 could not be replaced.").arg(path);
        return false;
    }
    part.setAutoRemove(false);
    return true;
}

void RunPrintPreview(const QString& title, const QString& pdfName, const PagePainter& paint) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(DefaultPageLayout());
    QPrintPreviewDialog dialog(&printer, QApplication::activeWindow());
    dialog.setWindowTitle(title);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&paint](QPrinter* p) { paint(*p); });
    auto* save = new QAction(QStringLiteral("Save as PDF…"), &dialog);
    save->setObjectName(QStringLiteral("savePdf"));
    QObject::connect(save, &QAction::triggered, &dialog, [&] {
        const QString path =
            kit::SelectFileSave(QStringLiteral("Save as PDF"), QStringLiteral("PDF files (*.pdf)"), pdfName);
        QString error;
        if (!path.isEmpty() && !WritePdf(path, printer.pageLayout(), paint, error))
            kit::PromptOK(QStringLiteral("The file could not be written.\n\n") + error);
    });
    if (QToolBar* bar = dialog.findChild<QToolBar*>()) {
        bar->addSeparator();
        bar->addAction(save);
    } else {
        dialog.addAction(save);
    }
    kit::Ui().RunDialog(dialog);
}
