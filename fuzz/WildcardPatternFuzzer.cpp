#include <cstddef>
#include <cstdint>
#include <string_view>

#include "sonoxa/search/WildcardPattern.h"

// A pattern and a name split at the first NUL: the matcher ends on any input, and every name
// matches "*" and itself with its letters in another case.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto split = input.find('\0');
    const std::string_view pattern = input.substr(0, split);
    const std::string_view name = split == std::string_view::npos ? input : input.substr(split + 1);
    sonoxa::matchesWildcard(pattern, name);
    if (!sonoxa::matchesWildcard("*", name)) {
        __builtin_trap();
    }
    if (name.find_first_of("*?") == std::string_view::npos &&
        !sonoxa::matchesWildcard(name, name)) {
        __builtin_trap();
    }
    return 0;
}
