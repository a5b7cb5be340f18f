#pragma once

#include <string>

namespace xevo {

// A test seam: how the tests damage a target between its encoding and its publication, to see
// that the verification catches it. When kTargetDamageVariable is "flip:P" the byte at P % of
// the finished file is inverted; "cut:P" cuts the file to P % of its length. Anything else,
// or the variable unset, leaves the file alone.
inline constexpr const char* kTargetDamageVariable = "XEVO_TEST_DAMAGE";
void damageTargetWhenTestsAsk(const std::string& file);

}  // namespace xevo
