#include "sonoxa/plugins/PluginFilterText.h"

namespace sonoxa {

std::vector<std::string> parsePluginExtensions(std::string_view filterText) {
    const std::string_view text = filterText.substr(0, filterText.find('#'));
    std::vector<std::string> extensions;
    int separators = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '@') {
            ++separators;
            continue;
        }
        // Odd-numbered separators open a pattern list; even ones a description.
        if (separators % 2 == 0 || i == 0 || text[i - 1] != '.') {
            continue;
        }
        const std::string_view rest = filterText.substr(i);
        const std::size_t length = rest.starts_with("ra;") || rest.starts_with("rm#") ? 2 : 3;
        if (extensions.size() < kMaxPluginExtensions) {
            extensions.emplace_back(rest.substr(0, length));
        }
    }
    return extensions;
}

}  // namespace sonoxa
