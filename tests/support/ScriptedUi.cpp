#include "tests/support/ScriptedUi.h"

#include <gtest/gtest.h>

namespace {
QString Plain(QString s) {
    return s.remove(QLatin1Char('&'));
}
} // namespace

ScriptedUi::ScriptedUi() {
    kit::SetUiSeam(this);
}

ScriptedUi::~ScriptedUi() {
    kit::SetUiSeam(nullptr);
    for (const Expectation& e : queue_)
        ADD_FAILURE() << "expected " << (e.isWindow ? "window " : "box ") << e.text.toStdString()
                      << " was never shown";
}

void ScriptedUi::OnWindow(const QString& title, WindowScript script) {
    queue_.push_back({true, title, false, {}, std::move(script)});
}

void ScriptedUi::Answer(const QString& text, const QString& button) {
    queue_.push_back({false, text, false, button, {}});
}

void ScriptedUi::AnswerContaining(const QString& fragment, const QString& button) {
    queue_.push_back({false, fragment, true, button, {}});
}

int ScriptedUi::RunModal(kit::TopWindow& window) {
    const QString title = window.GetTitle();
    shown_ << QStringLiteral("window: ") + title;
    if (queue_.empty() || !queue_.front().isWindow || queue_.front().text != title ||
        queue_.front().other != Expectation::Other::None) {
        ADD_FAILURE() << "unexpected window " << title.toStdString()
                      << (queue_.empty() ? std::string()
                                         : " while expecting " + queue_.front().text.toStdString());
        return kit::IDCANCEL;
    }
    Expectation e = std::move(queue_.front());
    queue_.pop_front();
    if (e.script)
        e.script(window);
    if (!window.IsBroken()) {
        ADD_FAILURE() << "window " << title.toStdString() << " was left running by its script";
        return kit::IDCANCEL;
    }
    return window.GetExitCode();
}

int ScriptedUi::Prompt(const kit::PromptRequest& request) {
    shown_ << request.text;
    prompts_ << request;
    auto matches = [&](const Expectation& e) {
        return !e.isWindow && e.other == Expectation::Other::None &&
               (e.contains ? request.text.contains(e.text) : request.text == e.text);
    };
    if (queue_.empty() || !matches(queue_.front())) {
        ADD_FAILURE() << "unexpected box \"" << request.text.toStdString() << "\" "
                      << request.details.toStdString()
                      << (queue_.empty() ? std::string()
                                         : " while expecting " + queue_.front().text.toStdString());
        return -1;
    }
    const Expectation e = queue_.front();
    queue_.pop_front();
    for (int i = 0; i < request.buttons.size(); ++i)
        if (Plain(request.buttons[i]) == Plain(e.button))
            return i;
    ADD_FAILURE() << "box \"" << request.text.toStdString() << "\" has no button " << e.button.toStdString();
    return -1;
}

void ScriptedUi::OnDialog(const QString& title, DialogScript script) {
    Expectation e{false, title, false, {}, {}};
    e.other = Expectation::Other::Dialog;
    e.dialogScript = std::move(script);
    queue_.push_back(std::move(e));
}

bool ScriptedUi::TakeOther(Expectation::Other other, const QString& title, Expectation& out) {
    if (queue_.empty() || queue_.front().other != other || queue_.front().text != title) {
        ADD_FAILURE() << "unexpected dialog " << title.toStdString()
                      << (queue_.empty() ? std::string()
                                         : " while expecting " + queue_.front().text.toStdString());
        return false;
    }
    out = std::move(queue_.front());
    queue_.pop_front();
    return true;
}

int ScriptedUi::RunDialog(QDialog& dialog) {
    const QString title = dialog.windowTitle();
    shown_ << QStringLiteral("dialog: ") + title;
    Expectation e;
    if (!TakeOther(Expectation::Other::Dialog, title, e))
        return QDialog::Rejected;
    return e.dialogScript ? e.dialogScript(dialog) : QDialog::Rejected;
}
