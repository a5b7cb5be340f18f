#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

// The widget cases need an application; no case may reach a real sound card or screen.
int main(int argc, char** argv) {
    setenv("QAJ_AUDIO", "null", 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
