#include "sonoxa/window/FileDialogFilters.h"

#include <algorithm>

namespace sonoxa {

std::vector<std::string> fileDialogFilters(const std::string& pluginFilter) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= pluginFilter.size()) {
        const std::size_t end = std::min(pluginFilter.find('@', start), pluginFilter.size());
        parts.push_back(pluginFilter.substr(start, end - start));
        start = end + 1;
    }
    std::vector<std::string> filters;
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        std::string patterns = parts[i + 1];
        if (parts[i].empty() || patterns.empty()) {
            break;  // the closing "@@"
        }
        std::replace(patterns.begin(), patterns.end(), ';', ' ');
        // Qt reads the patterns from the last parentheses, so the name keeps none of its own.
        std::string name = parts[i];
        std::replace(name.begin(), name.end(), '(', '[');
        std::replace(name.begin(), name.end(), ')', ']');
        filters.push_back(name + " (" + patterns + ")");
    }
    // Cue sheets are read by the lists, not by a decoder: the first entry, every song, takes
    // them too.
    if (!filters.empty()) {
        filters.front().insert(filters.front().size() - 1, " *.cue");
        filters.insert(filters.begin() + 1, "Cue sheets (*.cue)");
    }
    return filters;
}

}  // namespace sonoxa
