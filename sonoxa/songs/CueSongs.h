#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "common/cue/CueDisc.h"
#include "sonoxa/songs/SongRows.h"

namespace sonoxa {

class PluginTable;

// The Length column: "m:ss", hours as further minutes.
std::string lengthText(double seconds);

// Whether a file may carry its cue sheet in a tag, so adding it asks for one first.
bool mayCarryCueSheet(const std::filesystem::path& file);

// Appends a row per track of `disc` (read from the sheet or image at `discPath`) that the list
// lacks, while it has room: named "NN - Title" in the disc's "folder" (its path and '/'), the
// image's type and bit rate, its share of the image's size, its length and texts. Returns the
// rows added; none when no decoder reads an image.
std::optional<int> addCueTracks(SongRows& list, const PluginTable& plugins,
                                const std::filesystem::path& discPath, const cue::CueDisc& disc,
                                int maxRows);

}  // namespace sonoxa
