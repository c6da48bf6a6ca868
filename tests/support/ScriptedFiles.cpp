/*
 * Installs itself as the file seam while it lives and answers each dialog from the front of a
 * queue. A dialog that doesn't match leaves the queue as it was.
 */
#include "tests/support/ScriptedFiles.h"

#include <gtest/gtest.h>

ScriptedFiles::ScriptedFiles() {
    kit::SetFileSeam(this);
}

ScriptedFiles::~ScriptedFiles() {
    kit::SetFileSeam(nullptr);
    for (const Expectation& e : queue_)
        ADD_FAILURE() << "expected file dialog " << e.title.toStdString() << " was never shown";
}

void ScriptedFiles::Answer(const QString& title, QStringList paths) {
    // Wrapped in a callable, so Choose() treats both forms alike.
    queue_.push_back({title, [paths] { return paths; }});
}

void ScriptedFiles::Answer(const QString& title, std::function<QStringList()> choose) {
    queue_.push_back({title, std::move(choose)});
}

QStringList ScriptedFiles::Choose(const kit::FileRequest& request) {
    requests_ << request;
    if (queue_.empty() || queue_.front().title != request.title) {
        ADD_FAILURE() << "unexpected file dialog " << request.title.toStdString();
        return {};
    }
    // Taken off first, so the callable may itself queue answers.
    const Expectation e = std::move(queue_.front());
    queue_.pop_front();
    return e.choose();
}
