/*
 * Keeps one modal QProgressDialog for the object's life; Set() moves the bar and reports whether
 * Cancel was clicked.
 */
#include "kit/ui/Progress.h"

#include "kit/ui/Prompts.h"

#include <QApplication>
#include <QProgressDialog>

namespace kit {

Progress::Progress(const QString& text)
    : dialog_(std::make_unique<QProgressDialog>(text, QStringLiteral("Cancel"), 0, 0,
                                                QApplication::activeWindow())) {
    dialog_->setWindowTitle(AppTitle());
    dialog_->setWindowModality(Qt::ApplicationModal);
    dialog_->setMinimumDuration(500);
    // Reaching the total, say 10 of 10, neither hides nor resets the dialog, so a later Set() with
    // a new total carries on in it.
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    dialog_->setValue(0);
}

Progress::~Progress() = default;

bool Progress::Set(int done, int total) {
    if (dialog_->maximum() != total)
        dialog_->setMaximum(total);
    dialog_->setValue(done); // also lets the dialog show and take a click on Cancel
    return !dialog_->wasCanceled();
}

bool Progress::Canceled() const {
    return dialog_->wasCanceled();
}

} // namespace kit
