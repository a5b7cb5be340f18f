/*
 * Parses the input as a plug-in's filter text and traps if the list of extensions is too long, or
 * if one of them is empty, overlong or still carries a filter character.
 */
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "sonoxa/plugins/PluginFilterText.h"

// A plug-in's filter text is whatever a library in DllFile/ hands us.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto extensions = sonoxa::parsePluginExtensions(text);
    if (extensions.size() > sonoxa::kMaxPluginExtensions) {
        __builtin_trap();
    }
    for (const auto& extension : extensions) {
        if (extension.empty() || extension.size() > sonoxa::kMaxPluginExtensionLength ||
            extension.find_first_of("*?@#;") != std::string::npos) {
            __builtin_trap();
        }
    }
    return 0;
}
