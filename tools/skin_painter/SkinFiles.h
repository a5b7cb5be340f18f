#pragma once

#include <filesystem>

namespace skinpaint {

// Paints the default skin and writes every file of it into `folder`: the face pictures of
// the main face and both subfaces in four looks, the masks, the slider knobs, the cursors,
// the splash pictures, "skin.ini" and "SKIN936.ini".
void writeDefaultSkin(const std::filesystem::path& folder);

}  // namespace skinpaint
