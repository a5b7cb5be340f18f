#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "tests/support/PrivateSessionBus.h"

// One application object for the whole run, made before any case: offscreen, no sound card.
int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("QAJ_AUDIO", "null", 1);
    testsupport::keepOffTheDesktopsBus();
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
