#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tags {

// The text of a fixed-width tag field as UTF-8: taken as UTF-8 when it is valid, else as GBK
// in a Simplified Chinese locale (where tagging tools wrote it), else as Latin-1.
std::string decodeTagText(std::span<const char> bytes, bool chineseLocale);

// A UTF-8 text for a field of `width` bytes as other readers take it: Latin-1 when every
// character has one, else GBK in a Simplified Chinese locale when every character has one
// there, else what Latin-1 carries ('?' for the rest); cut at a whole character.
std::vector<char> encodeTagText(std::string_view utf8, std::size_t width, bool chineseLocale);

// Whether encodeTagText keeps every character of the text, however it cuts it.
bool tagTextFits(std::string_view utf8, bool chineseLocale);

}  // namespace tags
