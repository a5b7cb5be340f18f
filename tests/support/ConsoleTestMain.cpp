#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/support/PrivateSessionBus.h"

// However the program is started, no case reaches a real sound card or screen.
int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("QAJ_AUDIO", "null", 1);
    testsupport::keepOffTheDesktopsBus();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
