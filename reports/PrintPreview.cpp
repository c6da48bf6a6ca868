#include "reports/PrintPreview.h"

#include "kit/ui/Prompts.h"
#include "kit/ui/Seam.h"
#include "reports/SaveChoice.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLayout>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSaveFile>
#include <QToolBar>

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
        QPdfWriter pdf(&file);
        pdf.setResolution(1200);
        pdf.setPageLayout(layout);
        pdf.setCreator(QStringLiteral("DUVO"));
        paint(pdf);
    }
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
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&paint](QPrinter* p) { paint(*p); });
    auto* save = new QAction(QStringLiteral("Save as PDF…"), &dialog);
    save->setObjectName(QStringLiteral("savePdf"));
    QObject::connect(save, &QAction::triggered, &dialog, [&] {
        const QString path =
            ChooseSavePath(QStringLiteral("Save as PDF"), QStringLiteral("PDF files (*.pdf)"), pdfName,
                           QStringLiteral("pdf"));
        QString error;
        if (!path.isEmpty() && !WritePdf(path, printer.pageLayout(), paint, error))
            kit::PromptOK(QStringLiteral("The file could not be written.\n\n") + error);
    });
    QAction* print = nullptr;
    if (QToolBar* bar = dialog.findChild<QToolBar*>()) {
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
    QPushButton* saveButton = buttons->addButton(QCoreApplication::translate("PrintPreview", "&Save as PDF…"),
                                                 QDialogButtonBox::ActionRole);
    saveButton->setObjectName(QStringLiteral("savePdfButton"));
    QObject::connect(saveButton, &QPushButton::clicked, save, &QAction::trigger);
    QPushButton* close = buttons->addButton(QDialogButtonBox::Close);
    QObject::connect(close, &QPushButton::clicked, &dialog, &QDialog::reject);
    if (QLayout* layout = dialog.layout())
        layout->addWidget(buttons);
    kit::Ui().RunDialog(dialog);
}
