/*
 * Turns the comma-separated text of skin values into numbers, texts and colours. FieldReader
 * consumes its view from the front, so the order of its calls decides which field is read, while
 * splitNumbers walks a whole value at once. Both convert digits through leadingNumber, which
 * reports how many characters it took.
 */
#include "sonoxa/skin/SkinValues.h"

#include <climits>
#include <cstdint>

namespace sonoxa {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// strtol-like: blanks, sign, digits; saturates; `used` is how many characters it took.
int leadingNumber(std::string_view s, std::size_t& used) {
    std::size_t i = 0;
    while (i < s.size() && isBlank(s[i])) {
        ++i;
    }
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    const std::size_t firstDigit = i;
    std::int64_t magnitude = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        // Once past INT_MAX the magnitude stops growing, but further digits are still consumed so
        // the next field starts in the right place. The largest value reached, about ten times
        // INT_MAX, fits in 64 bits.
        if (magnitude <= INT_MAX) {
            magnitude = magnitude * 10 + (s[i] - '0');
        }
    }
    if (i == firstDigit) {
        used = 0;  // no number: nothing is taken, as the C library does it
        return 0;
    }
    used = i;
    const std::int64_t value = negative ? -magnitude : magnitude;
    return static_cast<int>(value < INT_MIN ? INT_MIN : value > INT_MAX ? INT_MAX : value);
}

}  // namespace

std::string truncateUtf8(std::string_view text, std::size_t maxChars) {
    std::size_t chars = 0;
    std::size_t i = 0;
    for (; i < text.size(); ++i) {
        // A continuation byte never starts a character.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && chars++ == maxChars) {
            break;
        }
    }
    return std::string(text.substr(0, i));
}

int FieldReader::number() {
    std::size_t used = 0;
    const int value = leadingNumber(rest_, used);
    rest_.remove_prefix(used);
    // Skipping one character even when no digit was taken means repeated calls always advance:
    // "12px,7" reads as 12, 0, 0, 7.
    if (!rest_.empty()) {
        rest_.remove_prefix(1);
    }
    return value;
}

std::string FieldReader::text() {
    const std::size_t comma = rest_.find(',');
    std::string field(rest_.substr(0, comma));
    rest_.remove_prefix(comma == std::string_view::npos ? rest_.size() : comma + 1);
    return field;
}

QRgb FieldReader::colour() {
    // Separate statements fix the reading order; as arguments of one call the three reads could
    // run in any order.
    const int r = number();
    const int g = number();
    const int b = number();
    return skinColour(r, g, b);
}

QRgb skinColour(int r, int g, int b) {
    return qRgb(r & 0xFF, g & 0xFF, b & 0xFF);
}

std::vector<int> splitNumbers(std::string_view value) {
    std::vector<int> numbers;
    while (!value.empty()) {
        const std::size_t comma = value.find(',');
        const std::string_view part = value.substr(0, comma);
        // Skipped fields shift later positions: "5,,7" gives two numbers, while a part without
        // digits still adds a 0.
        if (!part.empty()) {
            std::size_t used = 0;
            numbers.push_back(leadingNumber(part, used));
        }
        value.remove_prefix(comma == std::string_view::npos ? value.size() : comma + 1);
    }
    return numbers;
}

}  // namespace sonoxa
