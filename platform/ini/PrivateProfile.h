#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ini/ProfileText.h"

namespace platform {

// A private-profile (.ini) file read the way GetPrivateProfileString and GetPrivateProfileInt
// read it: sections and keys without regard to ASCII case, the first of duplicates wins,
// blanks around keys and values and one pair of matching quotes around a value dropped.
// The file is parsed once, for programs that read many keys at start-up.
class PrivateProfile {
  public:
    // A missing or unreadable file reads as empty, so every default applies.
    explicit PrivateProfile(const std::filesystem::path& file);
    static PrivateProfile fromText(std::string text);

    // `limit` is the size of the caller's buffer: at most limit - 1 characters (UTF-8 code
    // points) come back, and nothing for 0. The default loses its trailing blanks, as there.
    // The names of its sections in the order of the file, each once (as first spelled).
    std::vector<std::string> sectionNames() const;
    std::string getString(std::string_view section, std::string_view key, std::string_view fallback,
                          std::size_t limit) const;
    // The value's leading decimal digits after an optional sign; `fallback` when there are none.
    int getInt(std::string_view section, std::string_view key, int fallback) const;

  private:
    explicit PrivateProfile(ProfileText text) : text_(std::move(text)) {}

    ProfileText text_;
};

std::string getPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view fallback, std::size_t limit,
                                    const std::filesystem::path& file);
int getPrivateProfileInt(std::string_view section, std::string_view key, int fallback,
                         const std::filesystem::path& file);

// WritePrivateProfileString: no key deletes the section, no value deletes the key. The file is
// created when missing and replaced atomically; new lines end in CRLF. False when the file
// could not be written (the old one is then untouched) or a name or value holds a line break.
bool writePrivateProfileString(std::string_view section, std::optional<std::string_view> key,
                               std::optional<std::string_view> value,
                               const std::filesystem::path& file);

}  // namespace platform
