#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace sonoxa {

inline constexpr std::size_t kMaxPluginExtensions = 20;
// Longer "extensions" are not names a song file carries; they are passed over, never cut.
inline constexpr std::size_t kMaxPluginExtensionLength = 16;

// The extensions a plug-in's filter text declares: after every odd-numbered '@' comes a list
// of patterns separated by ';', and each pattern gives the text after its last '.' ("*.flac"
// gives "flac"). Patterns with a wildcard after the dot name no extension. Reads up to the
// first '#' or the end of the text; at most kMaxPluginExtensions are kept.
std::vector<std::string> parsePluginExtensions(std::string_view filterText);

}  // namespace sonoxa
