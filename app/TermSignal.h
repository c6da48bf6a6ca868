#pragma once

#include <functional>

// Calls `handler` on the UI thread when the process is asked to end (SIGTERM, SIGINT);
// an empty handler stops listening. Elsewhere than POSIX it does nothing.
void InstallTermHandler(std::function<void()> handler);
