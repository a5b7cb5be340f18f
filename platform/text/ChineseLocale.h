#pragma once

#include <string_view>

namespace platform {

// Whether a locale name (as LANG or QLocale gives it: "zh_CN.UTF-8", "zh-Hans-SG") is
// Simplified Chinese, where the old system's code page 936 was the user's.
bool isSimplifiedChineseLocale(std::string_view localeName);

}  // namespace platform
