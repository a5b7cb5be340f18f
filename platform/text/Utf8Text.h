#pragma once

#include <cstddef>
#include <string_view>

namespace platform {

// The first `characters` UTF-8 code points of `text` (all of it when it has fewer): a cut
// never splits a character.
inline std::string_view utf8Prefix(std::string_view text, std::size_t characters) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool startsCharacter = (static_cast<unsigned char>(text[i]) & 0xC0U) != 0x80U;
        if (startsCharacter && seen++ == characters) {
            return text.substr(0, i);
        }
    }
    return text;
}

}  // namespace platform
