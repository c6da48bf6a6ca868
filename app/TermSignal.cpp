/*
 * Turns SIGTERM and SIGINT into an ordinary call from the Qt event loop. The signal handler writes
 * one byte into a socket pair, and a notifier on the other end reads it and runs the stored
 * function. That function may therefore do work that is forbidden inside a signal handler.
 */
#include "app/TermSignal.h"

#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <QSocketNotifier>
#include <csignal>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Stays -1 until the first install; later installs reuse the pair.
int pipeFds[2] = {-1, -1};
std::unique_ptr<QSocketNotifier> notifier;
std::function<void()> onTerm;

void SignalHandler(int) {
    const char byte = 1;
    // Only write() is safe here; the notifier wakes the UI thread.
    [[maybe_unused]] const ssize_t n = ::write(pipeFds[1], &byte, 1);
}

} // namespace

void InstallTermHandler(std::function<void()> handler) {
    onTerm = std::move(handler);
    if (!onTerm) {
        std::signal(SIGTERM, SIG_DFL);
        std::signal(SIGINT, SIG_DFL);
        notifier.reset();
        return;
    }
    if (pipeFds[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM, 0, pipeFds) != 0)
        return;
    if (!notifier) {
        notifier = std::make_unique<QSocketNotifier>(pipeFds[0], QSocketNotifier::Read);
        QObject::connect(notifier.get(), &QSocketNotifier::activated, [] {
            char byte;
            [[maybe_unused]] const ssize_t n = ::read(pipeFds[0], &byte, 1);
            if (onTerm)
                onTerm();
        });
    }
    // Hooked last, so that a byte written already has its reader.
    struct sigaction sa {};
    sa.sa_handler = SignalHandler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
}

#else

void InstallTermHandler(std::function<void()>) {}

#endif
