#pragma once

#include "kit/ui/FileSeam.h"

#include <QList>
#include <deque>
#include <functional>

// Replaces every file dialog for the life of the object. A test queues, in order, the dialogs it
// expects by title and what each answers; an unexpected dialog fails the test (and is cancelled),
// and so does one that was queued but never shown.
class ScriptedFiles : public kit::FileSeam {
public:
    ScriptedFiles();
    ~ScriptedFiles() override;

    void Answer(const QString& title, QStringList paths);
    // Answers with what `choose` gives, called as the dialog would close: a file can be made or
    // taken away between choosing it and reading it.
    void Answer(const QString& title, std::function<QStringList()> choose);

    const QList<kit::FileRequest>& Requests() const { return requests_; }

    QStringList Choose(const kit::FileRequest& request) override;

private:
    struct Expectation {
        QString title;
        std::function<QStringList()> choose;
    };
    std::deque<Expectation> queue_;
    QList<kit::FileRequest> requests_;
};
