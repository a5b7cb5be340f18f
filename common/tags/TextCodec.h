#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tags {

// `bytes` turned from one of iconv's character sets into another; none when a character has
// no place in `to`, or the bytes are not whole text of `from` (cut inside a character).
std::optional<std::string> convertText(std::string_view bytes, const char* from, const char* to);

// A file's bytes in UTF-16 with a BOM (little or big endian, as Windows' editors save text) in
// UTF-8, any other as they are. None when UTF-16 is not whole (an odd length, a lone surrogate).
std::optional<std::string> fromUtf16WithBom(std::string bytes);

}  // namespace tags
