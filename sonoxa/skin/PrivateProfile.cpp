/*
 * Parses ini text into sections of key and value strings, then answers lookups by scanning them in
 * file order. Parsing keeps repeated sections and keys; the lookup settles which one counts by
 * stopping at the first match. Both typed getters go through value(), and each adds its own
 * handling of quotes, length or number syntax.
 */
#include "sonoxa/skin/PrivateProfile.h"

#include <QFile>
#include <QString>
#include <cstdint>

namespace sonoxa {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && isBlank(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// 99 lies above every base profileInteger uses, so a character that is no digit ends the number
// there.
int digitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return 99;
}

// RtlCharToInteger with base 0: what GetPrivateProfileInt makes of a value. The arithmetic
// wraps at 32 bits as the system's does.
int profileInteger(std::string_view s) {
    // Reads as far as the digits fit the base: "12ab" gives 12, "0x1F" gives 31, "0b12" gives 1,
    // and text without a leading number gives 0.
    std::size_t i = 0;
    while (i < s.size() && static_cast<unsigned char>(s[i]) <= ' ') {
        ++i;
    }
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    std::uint32_t base = 10;
    // A prefix needs a character after the zero, so a lone "0" stays decimal. A leading zero alone
    // does not mean octal: "012" is 12.
    if (i + 1 < s.size() && s[i] == '0') {
        const char p = lower(s[i + 1]);
        base = p == 'x' ? 16 : p == 'o' ? 8 : p == 'b' ? 2 : 10;
        if (base != 10) {
            i += 2;
        }
    }
    // Unsigned arithmetic makes overflow wrap instead of being undefined: "4294967295" ends up as
    // -1. The sign is applied in the same way, after the digits.
    std::uint32_t result = 0;
    for (; i < s.size(); ++i) {
        const int d = digitValue(s[i]);
        if (d >= static_cast<int>(base)) {
            break;
        }
        result = result * base + static_cast<std::uint32_t>(d);
    }
    if (negative) {
        result = 0u - result;
    }
    return static_cast<int>(result);
}

}  // namespace

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Bytes outside A to Z must match exactly, so accented letters in UTF-8 keep their case.
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

// Counts lead bytes and stops before the one that would exceed the limit, so the last character
// keeps its continuation bytes: "aéb" cut to 2 characters is 3 bytes long.
std::string truncateUtf8(std::string_view text, std::size_t maxChars) {
    std::size_t chars = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        // A continuation byte never starts a character.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            if (chars == maxChars) {
                break;
            }
            ++chars;
        }
        ++i;
    }
    return std::string(text.substr(0, i));
}

PrivateProfile PrivateProfile::read(const std::filesystem::path& file) {
    QFile in(QString::fromStdString(file.string()));
    if (!in.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray text = in.readAll();
    return parse(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
}

PrivateProfile PrivateProfile::parse(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        text.remove_prefix(3);
    }
    PrivateProfile profile;
    // Points into sections_, whose storage may move when a section is added; it is therefore set
    // again after each push_back.
    Section* current = nullptr;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = trim(text.substr(0, end));
        // The last line may lack a newline; then the whole rest is consumed, which ends the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty()) {
            continue;
        }
        if (line.front() == '[') {
            // Text after the bracket is ignored. A line with '[' but no ']' is no header and falls
            // through to be stored as a key of the current section.
            const std::size_t close = line.find(']');
            if (close != std::string_view::npos) {
                profile.sections_.push_back({std::string(trim(line.substr(1, close - 1))), {}});
                current = &profile.sections_.back();
                continue;
            }
        }
        if (current == nullptr) {
            continue;  // before the first section: no query can reach it
        }
        // Only the first '=' splits, so "a=b=c" is key "a" with value "b=c". Without one, the
        // whole line becomes a key with an empty value.
        const std::size_t eq = line.find('=');
        Entry entry;
        entry.key = std::string(trim(line.substr(0, eq)));
        if (eq != std::string_view::npos) {
            entry.value = std::string(trim(line.substr(eq + 1)));
        }
        current->entries.push_back(std::move(entry));
    }
    return profile;
}

std::optional<std::string> PrivateProfile::value(std::string_view section,
                                                 std::string_view key) const {
    for (const Section& s : sections_) {
        if (!equalsIgnoringAsciiCase(s.name, section)) {
            continue;
        }
        for (const Entry& e : s.entries) {
            if (equalsIgnoringAsciiCase(e.key, key)) {
                return e.value;
            }
        }
        // The search ends with the first section of that name, even if a later one of the same
        // name has the key.
        return std::nullopt;
    }
    return std::nullopt;
}

std::string PrivateProfile::getString(std::string_view section, std::string_view key,
                                      std::string_view fallback, std::size_t capacity) const {
    const auto found = value(section, key);
    std::string_view text = found ? std::string_view(*found) : fallback;
    // The size test keeps a lone quote from counting as a pair. The fallback is never unquoted.
    if (found && text.size() >= 2 && (text.front() == '"' || text.front() == '\'') &&
        text.back() == text.front()) {
        text = text.substr(1, text.size() - 2);
    }
    // One place is kept for the terminator; testing for 0 first stops the unsigned subtraction
    // from wrapping to a huge limit.
    return truncateUtf8(text, capacity == 0 ? 0 : capacity - 1);
}

int PrivateProfile::getInt(std::string_view section, std::string_view key, int fallback) const {
    const auto found = value(section, key);
    if (!found || found->empty()) {
        return fallback;
    }
    // The value still has its quotes here, so a quoted "5" reads as 0.
    return profileInteger(*found);
}

}  // namespace sonoxa
