#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/ini/ProfileText.h"

namespace platform {

// The text after WritePrivateProfileString(section, key, value): no key deletes the section,
// no value deletes the key, otherwise the value is set. Every byte outside the change is kept.
// Nothing when the names or the value cannot be written as one line that reads back the same.
std::optional<std::string> applyProfileWrite(const ProfileText& profile, std::string_view section,
                                             std::optional<std::string_view> key,
                                             std::optional<std::string_view> value);

// A value as a line of a private-profile file can hold it and a reader gives it back: line
// breaks become blanks, and a value whose outer blanks or one pair of quotes a reader would
// drop is quoted once more.
std::string profileValue(std::string_view value);

}  // namespace platform
