#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace platform {

// Names in settings files and the registry compare like Windows compares them: ASCII letters
// without regard to case, every other byte (UTF-8 included) as it is.
inline char foldAsciiCase(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline bool sameIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return foldAsciiCase(x) == foldAsciiCase(y);
           });
}

inline std::string foldedAsciiCase(std::string_view text) {
    std::string folded(text);
    std::transform(folded.begin(), folded.end(), folded.begin(), foldAsciiCase);
    return folded;
}

inline std::string_view trimBlanks(std::string_view text) {
    constexpr std::string_view blanks = " \t\r\v\f";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        return text.substr(0, 0);  // stays inside `text`, so offsets into it remain valid
    }
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

}  // namespace platform
