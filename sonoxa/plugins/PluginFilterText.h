#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace sonoxa {

inline constexpr std::size_t kMaxPluginExtensions = 20;

// The extensions a plug-in's filter text declares, as the loader has always recorded them:
// three characters from each '.' in the pattern lists ("*.flac" gives "fla", "*.au;" gives
// "au;"), two for "ra;" and "rm#". Reads up to the first '#' or the end of the text.
std::vector<std::string> parsePluginExtensions(std::string_view filterText);

}  // namespace sonoxa
