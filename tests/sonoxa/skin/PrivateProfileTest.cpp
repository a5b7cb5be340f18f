/*
 * Checks a reader of INI-style settings, whose text comes from memory or from a file and is then
 * queried as a raw value, a length-limited string or an integer. The first three tests parse the
 * same text, so changing one of its lines can shift results in several of them.
 */
#include <gtest/gtest.h>

#include "sonoxa/skin/PrivateProfile.h"
#include "tests/sonoxa/skin/SkinTestKit.h"
#include "tests/support/TempDir.h"

namespace {

using sonoxa::PrivateProfile;

const char* const kText =
    "\xEF\xBB\xBF"
    "Orphan=before any section\r\n"
    "[Main]\r\n"
    "  ButtonNum = 5  \r\n"
    "Tip=\"  quoted  \"\r\n"
    "Half=\"open\r\n"
    "Single='x'\r\n"
    "Empty=\r\n"
    "NoEquals\r\n"
    "[Other\r\n"
    "Broken=2\r\n"
    "ButtonNum=7\r\n"
    "[ main ]\n"
    "Late=1\n"
    "[Numbers]\n"
    "neg=-12abc\n"
    "hex=0x1F\n"
    "bin=0b101\n"
    "word=abc\n"
    "big=4294967295\n"
    "[Chinese]\n"
    "tip=播放和暂停按钮\n";

TEST(PrivateProfile, ReadsSectionsAndKeysAsTheSystemDoes) {
    const auto ini = PrivateProfile::parse(kText);
    // Case-blind names, blanks trimmed, the first of a repeated key and section wins.
    EXPECT_EQ(ini.value("MAIN", "buttonnum"), "5");
    // Keys of a repeated section are not merged into the first: Late stands only under "[ main ]".
    EXPECT_EQ(ini.value("main", "Late"), std::nullopt);
    // A key before any section and a line that is no section header are out of reach or
    // part of the section before.
    EXPECT_EQ(ini.value("", "Orphan"), std::nullopt);
    EXPECT_EQ(ini.value("Main", "[Other"), "");
    // "[Other" has no closing bracket, so Main stays open and takes Broken; the ButtonNum=7 after
    // it is the repeat that loses to 5.
    EXPECT_EQ(ini.value("Main", "Broken"), "2");
    EXPECT_EQ(ini.value("Main", "NoEquals"), "");
    EXPECT_EQ(ini.value("Nowhere", "x"), std::nullopt);
}

TEST(PrivateProfile, StringsDropMatchingQuotesAndTakeTheBuffersLength) {
    const auto ini = PrivateProfile::parse(kText);
    EXPECT_EQ(ini.getString("Main", "Tip", "d", 260), "  quoted  ");
    EXPECT_EQ(ini.getString("Main", "Half", "d", 260), "\"open");
    EXPECT_EQ(ini.getString("Main", "Single", "d", 260), "x");
    EXPECT_EQ(ini.getString("Main", "Empty", "d", 260), "");
    EXPECT_EQ(ini.getString("Main", "Missing", "fallback", 260), "fallback");
    // The length counts a terminator, as a C buffer would: 4 leaves room for three characters.
    EXPECT_EQ(ini.getString("Main", "Missing", "fallback", 4), "fal");
    // Characters, not bytes: Chinese texts are cut whole.
    EXPECT_EQ(ini.getString("Chinese", "tip", "", 5), "播放和暂");
}

TEST(PrivateProfile, IntegersReadTheLeadingNumber) {
    const auto ini = PrivateProfile::parse(kText);
    EXPECT_EQ(ini.getInt("Numbers", "neg", 9), -12);
    EXPECT_EQ(ini.getInt("Numbers", "hex", 9), 31);
    EXPECT_EQ(ini.getInt("Numbers", "bin", 9), 5);
    // A value without leading digits gives 0; the default 9 is kept for an empty or missing one.
    EXPECT_EQ(ini.getInt("Numbers", "word", 9), 0);
    EXPECT_EQ(ini.getInt("Numbers", "big", 9), -1);  // wraps at 32 bits
    EXPECT_EQ(ini.getInt("Main", "Empty", 9), 9);
    EXPECT_EQ(ini.getInt("Numbers", "missing", 9), 9);
}

TEST(PrivateProfile, AMissingFileIsAnEmptyProfile) {
    testsupport::TempDir dir;
    EXPECT_EQ(PrivateProfile::read(dir / "none.ini").getInt("MAIN", "BUTTONNUM", 3), 3);
    skintest::writeText(dir / "skin.ini", "[MAIN]\nBUTTONNUM=4\n");
    EXPECT_EQ(PrivateProfile::read(dir / "skin.ini").getInt("MAIN", "BUTTONNUM", 3), 4);
}

TEST(PrivateProfile, TruncatesUtf8ByCharacters) {
    EXPECT_EQ(sonoxa::truncateUtf8("abc", 5), "abc");
    EXPECT_EQ(sonoxa::truncateUtf8("abc", 0), "");
    // Here the limit reserves nothing for a terminator: 2 keeps both "a" and the three-byte
    // character after it.
    EXPECT_EQ(sonoxa::truncateUtf8("a播放b", 2), "a播");
}

}  // namespace
