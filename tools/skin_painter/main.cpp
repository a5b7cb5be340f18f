// skin_painter: paints Sonoxa's default skin and writes its files.
//   skin_painter [FOLDER]      (default: sonoxa/res/SKINS of the source tree)
#include <QGuiApplication>
#include <cstdio>
#include <exception>

#include "tools/skin_painter/SkinFiles.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");  // it only paints into pictures
    }
    QGuiApplication app(argc, argv);
    const std::filesystem::path folder = argc > 1 ? argv[1] : SKIN_SOURCE_FOLDER;
    try {
        skinpaint::writeDefaultSkin(folder);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "skin_painter: %s\n", e.what());
        return 1;
    }
    std::printf("default skin written to %s\n", folder.string().c_str());
    return 0;
}
