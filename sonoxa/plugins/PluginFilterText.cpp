/*
 * Takes the extensions out of a filter text in which '@' separates descriptions from pattern
 * lists, ';' separates patterns and '#' ends the text: "Wave@*.wav;*.wave#x" gives wav and wave.
 */
#include "sonoxa/plugins/PluginFilterText.h"

#include "platform/text/AsciiText.h"

namespace sonoxa {

namespace {

void addPattern(std::string_view pattern, std::vector<std::string>& extensions) {
    pattern = platform::trimBlanks(pattern);
    // The last dot counts, so *.tar.gz gives gz. Once the list is full, further patterns are
    // dropped silently.
    const std::size_t dot = pattern.rfind('.');
    if (dot == std::string_view::npos || extensions.size() == kMaxPluginExtensions) {
        return;
    }
    const std::string_view extension = pattern.substr(dot + 1);
    // Drops *.* and a pattern that ends in its dot, since neither names an extension.
    if (extension.empty() || extension.size() > kMaxPluginExtensionLength ||
        extension.find_first_of("*? \t") != std::string_view::npos) {
        return;
    }
    extensions.emplace_back(extension);
}

}  // namespace

std::vector<std::string> parsePluginExtensions(std::string_view filterText) {
    const std::string_view text = filterText.substr(0, filterText.find('#'));
    std::vector<std::string> extensions;
    std::size_t start = 0;
    // An empty last field still gets its turn; start then becomes size + 1, which ends the loop.
    for (int field = 0; start <= text.size(); ++field) {
        const std::size_t end = std::min(text.find('@', start), text.size());
        // Fields alternate: a description, then its pattern list.
        if (field % 2 == 1) {
            for (std::size_t from = start; from <= end;) {
                const std::size_t semicolon = std::min(text.find(';', from), end);
                addPattern(text.substr(from, semicolon - from), extensions);
                from = semicolon + 1;
            }
        }
        start = end + 1;
    }
    return extensions;
}

}  // namespace sonoxa
