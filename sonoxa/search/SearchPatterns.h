#pragma once

#include <array>
#include <string>
#include <string_view>

namespace sonoxa {

// The Search Song dialog's file types: "Music Files", then the type names of the decoders'
// extension table.
inline constexpr std::array<std::string_view, 19> kSearchFileTypes = {
    "Music Files", "CDA", "MID", "RMI", "MPG", "MPA", "MP3", "MP2", "MP1", "ABS",
    "WAV",         "MP4", "RA",  "RM",  "AC3", "VOB", "AVI", "WMV", "WMA"};

// The pattern of a name and a type: "name.*" for Music Files, else "name.TYPE".
std::string searchPatternFor(std::string_view name, std::size_t type);

}  // namespace sonoxa
