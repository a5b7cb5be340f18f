#pragma once

#include <string>
#include <string_view>

namespace qaj {

// Puts `value` where the first %s or %d of `format` stands. Paths are not format strings:
// a '%' inside them stays as it is.
std::string fillPlaceholder(std::string_view format, std::string_view value);

}  // namespace qaj
