// skin_render: draws a skin as the converter's window would show it, offscreen, to PNG.
//   skin_render SKIN_FOLDER WINDOW.png [--sheet BUTTONS.png] [--state empty|songs|playing|
//               converting] [--chinese]
#include <QGuiApplication>
#include <QString>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "sonoxa/skin/SkinFolder.h"
#include "tools/skin_render/SkinRenderer.h"

namespace {

// Returns 2, which sets bad arguments apart from the 1 that main gives for a failed rendering or
// write.
int usage() {
    std::fprintf(stderr,
                 "usage: skin_render SKIN_FOLDER WINDOW.png [--sheet BUTTONS.png]\n"
                 "                   [--state empty|songs|playing|converting] [--chinese]\n");
    return 2;
}

// Writes PNG whatever extension the file name has.
bool savePng(const QImage& image, const std::string& file) {
    if (image.save(QString::fromStdString(file), "PNG")) {
        return true;
    }
    std::fprintf(stderr, "skin_render: cannot write %s\n", file.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    // Must come before the QGuiApplication, which picks its platform plugin when constructed. A
    // platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    // Checked after the application is built, because Qt removes the options it recognises from
    // argc and argv.
    if (argc < 3) {
        return usage();
    }
    std::string sheet;
    std::string stateName = "songs";
    int language = 0;
    for (int i = 3; i < argc; ++i) {
        // An option that needs a value but stands last fails this test and ends in the usage
        // message.
        if (std::strcmp(argv[i], "--sheet") == 0 && i + 1 < argc) {
            sheet = argv[++i];
        } else if (std::strcmp(argv[i], "--state") == 0 && i + 1 < argc) {
            stateName = argv[++i];
        } else if (std::strcmp(argv[i], "--chinese") == 0) {
            language = 1;
        } else {
            return usage();
        }
    }
    skinrender::RenderState state;
    if (!skinrender::stateNamed(stateName, state)) {
        return usage();
    }
    try {
        const auto rendering =
            skinrender::renderSkin(argv[1], sonoxa::skinIniName(language), state);
        // The sheet is rendered either way but saved only when a file was named, and only once the
        // window picture has been written.
        if (!savePng(rendering.window, argv[2]) ||
            (!sheet.empty() && !savePng(rendering.sheet, sheet))) {
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "skin_render: %s\n", e.what());
        return 1;
    }
    return 0;
}
