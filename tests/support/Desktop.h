#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// An X server of its own (Xvfb), optionally with a window manager (openbox), for what only a real
// display shows; `name` is empty when none could be started. xdotool drives it.
class Desktop {
public:
    explicit Desktop(bool withWindowManager = false, const QString& screen = QStringLiteral("800x600x24"));
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    // Runs xdotool with `args` on this display; its output, empty when it failed or timed out.
    QString Tool(const QStringList& args, int timeoutMs = 10000);
    // The first visible window whose title matches `pattern`, waiting up to `timeoutMs`; empty if none.
    QString WaitForWindow(const QString& pattern, int timeoutMs = 30000);

    QString name;

private:
    QProcess server_, manager_;
};
