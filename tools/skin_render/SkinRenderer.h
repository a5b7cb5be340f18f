#pragma once

#include <QImage>
#include <filesystem>
#include <map>
#include <string>

namespace skinrender {

// The main window's state the picture shows.
struct RenderState {
    std::map<int, int> flags;  // GetMainState kinds and answers
    int outputFormat = 0;
    int volume = 45000;        // 0 ... 65535
    int progressPercent = -1;  // conversion progress bar; < 0 leaves it empty
    int positionPercent = -1;  // play position
};

// Named states: "empty", "songs", "playing", "converting".
bool stateNamed(const std::string& name, RenderState& state);

struct Rendering {
    QImage window;  // the composed surface, transparent outside the outline
    QImage sheet;   // every button in each of its four looks
};

// Loads the skin in `folder` with `iniName` as the converter does and draws it in `state`.
// Throws std::runtime_error when the skin gives no window.
Rendering renderSkin(const std::filesystem::path& folder, const std::string& iniName,
                     const RenderState& state);

}  // namespace skinrender
