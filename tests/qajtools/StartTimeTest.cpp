/*
 * Tests the start time in its two stages: the correction of the text while it is typed, and the
 * parsing that turns it into hours, minutes and seconds. Correction repairs the form only; the
 * limit of 59 belongs to parsing.
 */
#include <gtest/gtest.h>

#include "qajtools/core/StartTime.h"

namespace {

struct ParseCase {
    const char* text;
    qaj::StartTime expected;
    int seconds;
    const char* rewritten;
};

TEST(StartTime, ParsesAndCapsEachFieldAt59) {
    // A field over 59 is cut to 59 and nothing is carried over: 00:60:00 becomes 59 minutes, not
    // one hour. The hours have the same limit, so the largest total is 215999 seconds.
    const ParseCase cases[] = {
        {"00:00:00", {0, 0, 0}, 0, "00:00:00"},
        {"00:01:30", {0, 1, 30}, 90, "00:01:30"},
        {"01:00:00", {1, 0, 0}, 3600, "01:00:00"},
        {"99:99:99", {59, 59, 59}, 59 * 3600 + 59 * 60 + 59, "59:59:59"},
        {"00:60:00", {0, 59, 0}, 59 * 60, "00:59:00"},
    };
    for (const auto& c : cases) {
        const auto parsed = qaj::parseStartTime(c.text);
        EXPECT_EQ(parsed, c.expected) << c.text;
        EXPECT_EQ(parsed.totalSeconds(), c.seconds) << c.text;
        EXPECT_EQ(parsed.text(), c.rewritten) << c.text;
    }
}

TEST(StartTime, EditIsCorrectedWhileTyping) {
    // A text of eight characters keeps its digits, and positions 2 and 5 are set to colons. A
    // wrong length or a non-digit in a digit's place resets the whole time instead of one field.
    const std::pair<const char*, const char*> cases[] = {
        {"00:01:30", "00:01:30"},  {"00x01y30", "00:01:30"},  // separators are put back
        {"0a:01:30", "00:00:00"},                             // a letter resets
        {"00:01:3", "00:00:00"},                              // one character deleted
        {"00:01:300", "00:00:00"},                            // one too many
        {"", "00:00:00"},          {"99:99:99", "99:99:99"},  // capped only when the capture starts
    };
    for (const auto& [typed, shown] : cases) {
        EXPECT_EQ(qaj::correctStartTimeEdit(typed), shown) << typed;
    }
}

}  // namespace
