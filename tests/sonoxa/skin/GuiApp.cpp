#include "tests/sonoxa/skin/GuiApp.h"

#include <QGuiApplication>

namespace skintest {

void ensureGuiApplication() {
    if (QGuiApplication::instance() != nullptr) {
        return;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    static int argc = 1;
    static char name[] = "sonoxaskin_tests";
    static char* argv[] = {name, nullptr};
    // Kept to the end of the run: Qt does not like its application object torn down late.
    static const auto* app = new QGuiApplication(argc, argv);
    (void)app;
}

}  // namespace skintest
