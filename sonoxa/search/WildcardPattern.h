#pragma once

#include <string_view>

namespace sonoxa {

// Whether a file name matches a Windows wildcard pattern: '*' any run of characters, '?' one
// character (a whole UTF-8 sequence), ASCII letters without regard to case. As on Windows, a
// pattern ending in ".*" also matches the name without an extension ("*.*" matches every
// name). Worst case pattern length times name length, never exponential.
bool matchesWildcard(std::string_view pattern, std::string_view name);

}  // namespace sonoxa
