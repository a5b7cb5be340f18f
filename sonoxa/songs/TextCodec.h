#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sonoxa {

// `bytes` turned from one of iconv's character sets into another; none when a character has
// no place in `to`, or the bytes are not whole text of `from` (cut inside a character).
std::optional<std::string> convertText(std::string_view bytes, const char* from, const char* to);

}  // namespace sonoxa
