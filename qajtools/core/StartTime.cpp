/*
 * Converts between time text and three numbers, and repairs edited text. Parsing does not check
 * for digits; the repair function guarantees them at the six positions that parsing reads.
 */
#include "qajtools/core/StartTime.h"

#include <algorithm>
#include <cstdio>

#include "qajtools/core/UserTexts.h"

namespace qaj {

namespace {

int field(const std::string& text, std::size_t at) {
    // A field that is cut short counts as 0, so "12:3" gives 12, 0, 0.
    if (text.size() < at + 2) {
        return 0;
    }
    const int value = (text[at] - '0') * 10 + (text[at + 1] - '0');
    return std::min(value, 59);
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

std::string StartTime::text() const {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, texts::kTimeFormat, hours, minutes, seconds);
    return buffer;
}

StartTime parseStartTime(const std::string& text) {
    return {field(text, 0), field(text, 3), field(text, 6)};
}

std::string correctStartTimeEdit(const std::string& text) {
    const std::string reset = StartTime{}.text();
    if (text.size() != 8) {
        return reset;
    }
    std::string corrected = text;
    corrected[2] = ':';
    corrected[5] = ':';
    for (std::size_t i : {0u, 1u, 3u, 4u, 6u, 7u}) {
        if (!isDigit(corrected[i])) {
            return reset;
        }
    }
    // "12-34-56" becomes "12:34:56". Ranges are not checked here: "12:99:00" passes and is capped
    // to 59 only when parsed.
    return corrected;
}

}  // namespace qaj
