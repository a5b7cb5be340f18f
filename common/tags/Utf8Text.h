#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tags {

// One UTF-8 sequence: its length (0 when the bytes at that place are not a valid one) and its
// code point.
struct Utf8Sequence {
    std::size_t length = 0;
    std::uint32_t code = 0;
};

Utf8Sequence Utf8SequenceAt(std::string_view text, std::size_t at);

bool isValidUtf8(std::string_view text);

// The text in Latin-1 when it is valid UTF-8 and every character has a Latin-1 byte.
std::optional<std::string> toLatin1(std::string_view utf8);

// UTF-16 code units of the text's valid sequences; invalid bytes are dropped.
std::u16string ToUtf16(std::string_view utf8);

// The longest start of the text that fits `bytes` and ends on a whole character.
std::string_view cutAtCharacter(std::string_view utf8, std::size_t bytes);

}  // namespace tags
