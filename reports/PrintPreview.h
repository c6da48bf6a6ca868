#pragma once

#include <QPageLayout>
#include <QString>
#include <functional>

class QPagedPaintDevice;

// Paints every page of a document on a printer (a real one, the preview's or a PDF file).
using PagePainter = std::function<void(QPagedPaintDevice& printer)>;

// A print preview titled `title`: from it the user prints, or saves the pages as a PDF file
// ("Save as PDF…", suggested as `pdfName`). It opens on `pageLayout`, DefaultPageLayout() without one.
void RunPrintPreview(const QString& title, const QString& pdfName, const PagePainter& paint,
                     const QPageLayout& pageLayout = {});

// The preview shows at most this many pages (Qt's preview keeps a copy of each page it shows):
// printing and "Save as PDF…" give every page.
int PreviewPageLimit();
void SetPreviewPageLimit(int pages); // for the tests
// How many of a document's `pages` to paint on `printer`: all of them, or the preview's limit.
int PagesToPaint(const QPagedPaintDevice& printer, int pages);

// Writes the pages to a PDF file, replacing `path` only once the whole file is written; false
// with the reason in `error` when it could not be.
bool WritePdf(const QString& path, const QPageLayout& layout, const PagePainter& paint, QString& error);
// The page the program prints on unless the user chooses another: A4 portrait, 15 mm margins.
QPageLayout DefaultPageLayout();
