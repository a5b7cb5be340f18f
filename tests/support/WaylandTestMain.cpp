#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "tests/support/WestonServer.h"

// Cases that need a real Wayland compositor: a headless Weston of their own, Qt's Wayland
// plug-in, and the client's protocol log (WAYLAND_DEBUG) in the file QAJ_WAYLAND_LOG names, so a
// case can see what the window asked of the compositor. The cases' results go to standard
// output, which the log leaves alone.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testsupport::WestonServer server;
    if (server.display().empty()) {
        std::fprintf(stderr, "no Wayland compositor for the tests: %s\n", server.why().c_str());
        return 1;
    }
    setenv("XDG_RUNTIME_DIR", server.runtimeFolder().c_str(), 1);
    setenv("WAYLAND_DISPLAY", server.display().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "wayland", 1);
    unsetenv("DISPLAY");
    setenv("QAJ_AUDIO", "null", 1);
    const std::filesystem::path log = server.runtimeFolder() / "client.log";
    const int original = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    const int logFd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (original < 0 || logFd < 0 || dup2(logFd, STDERR_FILENO) < 0) {
        std::fprintf(stderr, "no protocol log\n");
        return 1;
    }
    close(logFd);
    setenv("QAJ_WAYLAND_LOG", log.c_str(), 1);
    setenv("WAYLAND_DEBUG", "client", 1);
    int result = 0;
    {
        QApplication app(argc, argv);
        // Programs the cases start speak for themselves on their own standard error.
        unsetenv("WAYLAND_DEBUG");
        result = RUN_ALL_TESTS();
    }
    // What is said as the program ends (a sanitizer's report) is seen again.
    dup2(original, STDERR_FILENO);
    return result;
}
