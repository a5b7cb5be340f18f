#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sonoxa {

// An ini file read the way the Windows private-profile functions read one: sections and keys
// without regard to ASCII case, the first of a repeated section or key wins, names and values
// trimmed of blanks, one pair of matching quotes around a value dropped. Read once, then
// queried in memory, so a loader asking for many keys touches the disk once.
class PrivateProfile {
  public:
    // A file that cannot be read gives an empty profile: every query answers its default.
    static PrivateProfile read(const std::filesystem::path& file);
    static PrivateProfile parse(std::string_view text);

    // The value as written; nullopt when the section or the key is missing.
    std::optional<std::string> value(std::string_view section, std::string_view key) const;
    // GetPrivateProfileString: the value, or `fallback` when the key is missing, cut to
    // `capacity` - 1 characters as the caller's buffer would cut it.
    std::string getString(std::string_view section, std::string_view key, std::string_view fallback,
                          std::size_t capacity) const;
    // GetPrivateProfileInt: a missing or empty value gives `fallback`; otherwise the leading
    // number (sign, 0x / 0o / 0b prefixes), 0 when there is none.
    int getInt(std::string_view section, std::string_view key, int fallback) const;

  private:
    struct Entry {
        std::string key;
        std::string value;
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
    };
    std::vector<Section> sections_;
};

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b);

// The first `maxChars` characters of a UTF-8 text (whole code points, never half of one).
std::string truncateUtf8(std::string_view text, std::size_t maxChars);

}  // namespace sonoxa
