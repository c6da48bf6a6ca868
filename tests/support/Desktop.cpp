/*
 * Starts an Xvfb server, and openbox on request, and runs xdotool against them. The constructor
 * sets `name` only once the server has reported its display number, and clears it again if the
 * window manager won't start, so an empty `name` means no usable display. Tool() passes `name` to
 * each xdotool run as DISPLAY, and WaitForWindow() is built on Tool().
 */
#include "tests/support/Desktop.h"

#include <QDeadlineTimer>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>

Desktop::Desktop(bool withWindowManager, const QString& screen) {
    if (QStandardPaths::findExecutable("Xvfb").isEmpty() ||
        QStandardPaths::findExecutable("xdotool").isEmpty() ||
        (withWindowManager && QStandardPaths::findExecutable("openbox").isEmpty()))
        return;
    // With -displayfd 1 the server picks a free display number itself and writes it to its
    // standard output once it is ready for clients.
    server_.start("Xvfb", {"-displayfd", "1", "-screen", "0", screen, "-nolisten", "tcp"});
    if (!server_.waitForStarted(5000))
        return;
    // Ends when a whole line has come, or when 10 seconds pass or the server exits without one;
    // the line is then empty. A line "99" gives the name ":99".
    while (!server_.canReadLine() && server_.waitForReadyRead(10000)) {
    }
    const QByteArray number = server_.readLine().trimmed();
    if (number.isEmpty())
        return;
    name = ":" + QString::fromLatin1(number);
    if (withWindowManager) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", name);
        manager_.setProcessEnvironment(env);
        manager_.start("openbox", {"--sm-disable"});
        if (!manager_.waitForStarted(5000)) {
            name.clear();
            return;
        }
        // A window mapped while the manager is still taking over the screen can be left unmapped
        // for good: wait until it has set up its desktops, its last step.
        QDeadlineTimer ready(30000);
        // Until the manager answers, Tool() gives an empty or non-numeric text, which toInt()
        // turns into 0, so the loop goes on.
        while (Tool({"get_num_desktops"}).toInt() <= 0 && !ready.hasExpired())
            QThread::msleep(50);
    }
}

Desktop::~Desktop() {
    // The manager is a client of the server, so it is stopped first, while its display still
    // exists.
    for (QProcess* p : {&manager_, &server_}) {
        if (p->state() == QProcess::NotRunning)
            continue;
        p->terminate();
        if (!p->waitForFinished(5000)) {
            p->kill();
            p->waitForFinished();
        }
    }
}

QString Desktop::Tool(const QStringList& args, int timeoutMs) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", name);
    p.setProcessEnvironment(env);
    p.start("xdotool", args);
    // False also when xdotool could not be started. The exit code is not looked at: whatever was
    // printed is the result.
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

QString Desktop::WaitForWindow(const QString& pattern, int timeoutMs) {
    const QString found = Tool({"search", "--sync", "--onlyvisible", "--name", pattern}, timeoutMs);
    // Splitting an empty text still gives one empty part, so first() is valid when nothing was
    // found.
    return found.split('\n').first();
}
