#include "sonoxa/search/WildcardPattern.h"

#include "platform/ini/AsciiText.h"

namespace sonoxa {

namespace {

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
        } else if (p < pattern.size() &&
                   (pattern[p] == '?' ||
                    platform::foldAsciiCase(pattern[p]) == platform::foldAsciiCase(name[n]))) {
            ++p;
            ++n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            n = ++resume;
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

bool MatchesWildcard(std::string_view pattern, std::string_view name) {
    if (matches(pattern, name)) {
        return true;
    }
    return pattern.ends_with(".*") && name.find('.') == std::string_view::npos &&
           matches(pattern.substr(0, pattern.size() - 2), name);
}

}  // namespace sonoxa
