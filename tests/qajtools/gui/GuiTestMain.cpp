#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

// Widgets need one application object for the whole run, offscreen and without sound.
int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("QAJ_AUDIO", "null", 1);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("QAJTools"));
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
