/*
 * Pins down how INI text is read: names match without regard to case, blanks around names and
 * values are dropped, and results are cut to a caller's limit as the Windows profile calls do. The
 * table tests parse one shared text held in memory, and each row asks it for a single key. The
 * file tests at the end go through real files to cover missing, empty, marked and very long input.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/ini/PrivateProfile.h"
#include "tests/support/TempDir.h"

namespace platform {
namespace {

// Lines end in LF here; the tests also read it with CRLF everywhere, with both mixed and with
// a bare CR, which other tools write.
constexpr const char* kSettings =
    "; settings of the converter\n"
    "[Config_Info]\n"
    "LANGUAGE =0\n"
    "  RealPath  =  Software\\Vevezovi\\Sonoxa  \n"
    "Formula=a=b;c\n"
    ";Hidden=1\n"
    "Quoted=\"  spaced  \"\n"
    "Single='x'\n"
    "Mismatched=\"x'\n"
    "OnlyQuote=\"\n"
    "Empty=\n"
    "Blank=   \n"
    "Dup=first\n"
    "dup=second\n"
    "NoEquals line\n"
    "[config_info]\n"
    "Later=only in the duplicate\n"
    "Dup=third\n"
    "[ PREFERENCE ]\n"
    "OUTWAVFORMAT=12 kbps\n"
    "Negative=-42\n"
    "Plus=+7\n"
    "NoDigits=x1\n"
    "Huge=4294967297\n"
    "QuotedNumber=\"15\"\n"
    "Chinese=请等待请等待\n"
    ";[Commented]\n"
    "  [Tabbed]\t\n"
    "\tkey\t=\tvalue\t\n"
    "[Last]\n"
    "NoNewline=end";

// Rewrites the LF text in one of four styles, so a single settings text serves them all. In style
// 2, "a\nb\nc\n" becomes "a\nb\r\nc\n": the second, fourth and later even line ends gain a CR.
std::string withLineEnds(std::string text, int style) {
    std::string out;
    int line = 0;
    for (const char c : text) {
        // style 0: LF, 1: CRLF, 2: every other line CRLF, 3: CR only
        if (c == '\n' && style == 3) {
            out += '\r';
            continue;
        }
        // The counter moves only in style 2, because the earlier conditions short-circuit before
        // ++line is reached.
        if (c == '\n' && (style == 1 || (style == 2 && ++line % 2 == 0))) {
            out += '\r';
        }
        out += c;
    }
    return out;
}

struct StringCase {
    const char* section;
    const char* key;
    // Room for the result including a terminating NUL, so 9 yields the eight letters of
    // "Software". It counts characters, not UTF-8 bytes: 4 gives three Chinese characters, which
    // take nine bytes. Limits of 1 and 0 both leave an empty string.
    std::size_t limit;
    const char* expected;
};

class ProfileString : public ::testing::TestWithParam<StringCase> {};

TEST_P(ProfileString, ReadsLikeWindowsWithAnyLineEnds) {
    const auto& c = GetParam();
    for (int style = 0; style < 4; ++style) {
        SCOPED_TRACE(style);
        const auto profile = PrivateProfile::fromText(withLineEnds(kSettings, style));
        // The default carries two trailing blanks on purpose: rows that fall back expect "dflt",
        // so defaults are trimmed as well, and a limit of 3 cuts them to "df".
        EXPECT_EQ(profile.getString(c.section, c.key, "dflt  ", c.limit), c.expected);
    }
}

// The first match wins at both levels: "DUP" gives "first", and "Later" gives the default because
// it stands only in the second config_info section, which is not merged in. One matching pair of
// quotes is removed and the blanks inside it stay, while a mismatched pair or a lone quote is kept
// as text. An empty value is a found value, so it gives "" and not the default.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileString,
    ::testing::Values(
        StringCase{"CONFIG_INFO", "language", 260, "0"},
        StringCase{"config_info", "REALPATH", 512, "Software\\Vevezovi\\Sonoxa"},
        StringCase{"Config_Info", "Formula", 260, "a=b;c"},
        StringCase{"Config_Info", ";Hidden", 260, "dflt"},
        StringCase{"Config_Info", "Hidden", 260, "dflt"},
        StringCase{"Config_Info", "Quoted", 260, "  spaced  "},
        StringCase{"Config_Info", "Single", 260, "x"},
        StringCase{"Config_Info", "Mismatched", 260, "\"x'"},
        StringCase{"Config_Info", "OnlyQuote", 260, "\""},
        StringCase{"Config_Info", "Empty", 260, ""}, StringCase{"Config_Info", "Blank", 260, ""},
        StringCase{"Config_Info", "DUP", 260, "first"},
        StringCase{"Config_Info", "Later", 260, "dflt"},
        StringCase{"Config_Info", "NoEquals line", 260, "dflt"},
        StringCase{"preference", "OutWavFormat", 260, "12 kbps"},
        StringCase{" Preference ", " OUTWAVFORMAT\t", 260, "12 kbps"},
        StringCase{"Preference", "Chinese", 4, "请等待"},
        StringCase{"Preference", "Chinese", 1, ""}, StringCase{"Preference", "Chinese", 0, ""},
        StringCase{"Config_Info", "RealPath", 9, "Software"},
        StringCase{"Commented", "x", 260, "dflt"}, StringCase{"tabbed", "KEY", 260, "value"},
        StringCase{"Last", "nonewline", 260, "end"}, StringCase{"Missing", "key", 260, "dflt"},
        StringCase{"Missing", "key", 3, "df"}));

struct IntCase {
    const char* section;
    const char* key;
    int expected;
};

class ProfileInt : public ::testing::TestWithParam<IntCase> {};

TEST_P(ProfileInt, TakesTheLeadingDigits) {
    const auto& c = GetParam();
    // No number in the text is -5, so that result can only be the default; a real 0, as for
    // Language, stays distinct.
    EXPECT_EQ(PrivateProfile::fromText(kSettings).getInt(c.section, c.key, -5), c.expected);
}

// Reading stops at the first character that is no digit, so "12 kbps" gives 12, and quotes are
// gone before the digits are read. Huge is 2^32 + 1 and wraps around to 1. An empty value has no
// digits and gives the default, not 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileInt,
    ::testing::Values(IntCase{"config_info", "Language", 0},
                      IntCase{"Preference", "OUTWAVFORMAT", 12},
                      IntCase{"Preference", "Negative", -42}, IntCase{"Preference", "Plus", 7},
                      IntCase{"Preference", "NoDigits", -5}, IntCase{"Preference", "Huge", 1},
                      IntCase{"Preference", "QuotedNumber", 15},
                      IntCase{"Config_Info", "Empty", -5}, IntCase{"Config_Info", "Blank", -5},
                      IntCase{"Config_Info", "Missing", -5}));

TEST(PrivateProfileFile, MissingEmptyAndOddFilesGiveTheDefaults) {
    testsupport::TempDir dir;
    std::ofstream(dir / "empty.ini").flush();
    // The first three bytes are a UTF-8 byte order mark. Unless they are skipped, the first line
    // does not begin with "[" and section A is not found.
    std::ofstream(dir / "bom.ini") << "\xEF\xBB\xBF[A]\r\nk=v\r\n";
    EXPECT_EQ(getPrivateProfileString("A", "k", "d", 260, dir / "missing.ini"), "d");
    EXPECT_EQ(getPrivateProfileString("A", "k", "d", 260, dir / "empty.ini"), "d");
    EXPECT_EQ(getPrivateProfileInt("A", "k", 4, dir / "empty.ini"), 4);
    // A folder where the file should be, or a path through a file, reads as no file.
    EXPECT_EQ(getPrivateProfileString("A", "k", "d", 260, dir.path()), "d");
    EXPECT_EQ(getPrivateProfileString("A", "k", "d", 260, dir / "empty.ini" / "x"), "d");
    EXPECT_EQ(getPrivateProfileString("A", "k", "d", 260, dir / "bom.ini"), "v");
}

TEST(PrivateProfileFile, LongLinesAreReadWholeAndCutAtTheBuffer) {
    testsupport::TempDir dir;
    const std::string value(10000, 'v');
    // The key after the long line shows that reading goes on at the right place: a reader with a
    // fixed line buffer could take the rest of the long value for a line of its own.
    std::ofstream(dir / "long.ini") << "[A]\r\nlong=" << value << "\r\nafter=1\r\n";
    const PrivateProfile profile(dir / "long.ini");
    EXPECT_EQ(profile.getString("A", "long", "", 20000), value);
    EXPECT_EQ(profile.getString("A", "long", "", 260), value.substr(0, 259));
    EXPECT_EQ(profile.getInt("A", "after", 0), 1);
}

}  // namespace
}  // namespace platform
