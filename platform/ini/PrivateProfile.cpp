/*
 * Looks up keys in a parsed profile and writes single changes back to its file. A PrivateProfile
 * answers from the text it parsed at construction, so it does not see later writes; the free read
 * functions parse the file anew at each call. A write reads and parses the file, has
 * applyProfileWrite make the new text, and replaces the file only if the text differs.
 */
#include "platform/ini/PrivateProfile.h"

#include <cstdint>

#include "platform/fs/FileContents.h"
#include "platform/ini/ProfileEdit.h"
#include "platform/text/AsciiText.h"
#include "platform/text/Utf8Text.h"

namespace platform {

namespace {

// Takes off one pair at most, so ''a'' becomes 'a'. The length test keeps a lone quote, both front
// and back, from counting as a pair.
std::string_view withoutQuotes(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

// A buffer of `limit` bytes held limit - 1 characters and the NUL; characters are UTF-8 code
// points here, so a cut never splits one.
std::string_view cutForBuffer(std::string_view text, std::size_t limit) {
    // Limit 0 is caught first because 0 - 1 would wrap to the largest size and let the whole text
    // through.
    return limit == 0 ? std::string_view() : utf8Prefix(text, limit - 1);
}

// Stops at the first non-digit: 12abc gives 12, while abc or a lone sign gives nothing. 4294967295
// wraps to -1.
std::optional<int> leadingInteger(std::string_view text) {
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+')) {
        text.remove_prefix(1);
    }
    // Unsigned arithmetic wraps like the 32-bit conversion of Windows instead of overflowing.
    std::uint32_t magnitude = 0;
    std::size_t digits = 0;
    for (; digits < text.size() && text[digits] >= '0' && text[digits] <= '9'; ++digits) {
        magnitude = magnitude * 10U + static_cast<std::uint32_t>(text[digits] - '0');
    }
    if (digits == 0) {
        return std::nullopt;
    }
    return static_cast<int>(negative ? 0U - magnitude : magnitude);
}

}  // namespace

PrivateProfile::PrivateProfile(const std::filesystem::path& file)
    : text_(readFileContents(file).value_or(std::string())) {}

PrivateProfile PrivateProfile::fromText(std::string text) {
    return PrivateProfile(ProfileText(std::move(text)));
}

std::vector<std::string> PrivateProfile::sectionNames() const {
    std::vector<std::string> names;
    for (const auto& line : text_.lines()) {
        if (line.kind != ProfileLine::Kind::Section) {
            continue;
        }
        const auto found = text_.findSection(text_.name(line));
        // findSection returns the first header of a name, so comparing addresses skips repeats:
        // [A] [b] [a] gives A and b.
        if (found && &text_.lines()[found->header] == &line) {
            names.emplace_back(text_.name(line));
        }
    }
    return names;
}

std::string PrivateProfile::getString(std::string_view section, std::string_view key,
                                      std::string_view fallback, std::size_t limit) const {
    const auto found = text_.findSection(section);
    const ProfileLine* entry = found ? text_.findEntry(*found, key) : nullptr;
    if (entry == nullptr) {
        // For an empty or all-blank default the search gives npos, and npos + 1 wraps to 0,
        // leaving an empty string.
        const auto end = fallback.find_last_not_of(' ');
        return std::string(cutForBuffer(fallback.substr(0, end + 1), limit));
    }
    return std::string(cutForBuffer(withoutQuotes(text_.value(*entry)), limit));
}

int PrivateProfile::getInt(std::string_view section, std::string_view key, int fallback) const {
    // The empty default has no digits, so a missing key ends in fallback just as a value without
    // digits does.
    const auto text = getString(section, key, {}, std::string::npos);
    return leadingInteger(text).value_or(fallback);
}

std::string getPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view fallback, std::size_t limit,
                                    const std::filesystem::path& file) {
    return PrivateProfile(file).getString(section, key, fallback, limit);
}

int getPrivateProfileInt(std::string_view section, std::string_view key, int fallback,
                         const std::filesystem::path& file) {
    return PrivateProfile(file).getInt(section, key, fallback);
}

bool writePrivateProfileString(std::string_view section, std::optional<std::string_view> key,
                               std::optional<std::string_view> value,
                               const std::filesystem::path& file) {
    auto old = readFileContents(file);
    if (!old) {
        return false;
    }
    const ProfileText profile(std::move(*old));
    const auto edited = applyProfileWrite(profile, section, key, value);
    if (!edited) {
        return false;
    }
    // Unchanged text counts as success without a write, so deleting a key from a missing file does
    // not create it.
    return *edited == profile.text() || replaceFileContents(file, *edited);
}

}  // namespace platform
