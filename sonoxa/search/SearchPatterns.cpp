/*
 * Joins name and type into a pattern: "live" with 6 gives "live.MP3", with 19 "live.*".
 */
#include "sonoxa/search/SearchPatterns.h"

namespace sonoxa {

std::string searchPatternFor(std::string_view name, std::size_t type) {
    std::string pattern(name);
    pattern += '.';
    pattern += type == 0 || type >= kSearchFileTypes.size() ? "*" : kSearchFileTypes[type];
    return pattern;
}

}  // namespace sonoxa
