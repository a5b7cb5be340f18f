#include <gtest/gtest.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "tests/support/PrivateSessionBus.h"
#include "tests/support/XvfbServer.h"

// Cases that need a real X server: one of their own, with the window system's own plug-in.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testsupport::XvfbServer server;
    if (server.display().empty()) {
        std::fprintf(stderr, "no X server for the tests: %s\n", server.why().c_str());
        return 1;
    }
    setenv("DISPLAY", server.display().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    unsetenv("WAYLAND_DISPLAY");
    setenv("QAJ_AUDIO", "null", 1);
    testsupport::keepOffTheDesktopsBus();
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
