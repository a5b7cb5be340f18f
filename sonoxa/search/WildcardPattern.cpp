#include "sonoxa/search/WildcardPattern.h"

#include "platform/text/AsciiText.h"

namespace sonoxa {

namespace {

// Where the UTF-8 character at `at` ends: a '?' and a star's runs take whole characters.
std::size_t afterCharacter(std::string_view text, std::size_t at) {
    ++at;
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0U) == 0x80U) {
        ++at;
    }
    return at;
}

// One pass with a single backtrack point: a later '*' makes every earlier choice final, so
// no position of the name is tried twice for the same star.
bool matches(std::string_view pattern, std::string_view name) {
    std::size_t p = 0;
    std::size_t n = 0;
    std::size_t star = std::string_view::npos;
    std::size_t resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (p < pattern.size() && pattern[p] == '?') {
            ++p;
            n = afterCharacter(name, n);
        } else if (p < pattern.size() &&
                   platform::foldAsciiCase(pattern[p]) == platform::foldAsciiCase(name[n])) {
            ++p;
            ++n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            resume = afterCharacter(name, resume);
            n = resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

}  // namespace

bool matchesWildcard(std::string_view pattern, std::string_view name) {
    if (matches(pattern, name)) {
        return true;
    }
    return pattern.ends_with(".*") && name.find('.') == std::string_view::npos &&
           matches(pattern.substr(0, pattern.size() - 2), name);
}

}  // namespace sonoxa
