/*
 * Checks the patch that sets the language digit and the WAV format in the converter's settings,
 * first on byte strings in memory and then on a copy of the shipped file. The bytes are edited in
 * place, so the length stays the same and later offsets do not move. The return value tells a real
 * change from settings that were already right, and the file version adds a result for a file it
 * cannot open.
 */
#include <gtest/gtest.h>

#include <string>

#include "qajtools/core/ConverterSettingsPatch.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/TempDir.h"

namespace {

// 25 bytes before the language digit, as the installed file lays it out.
const std::string kHead = "[CONFIG_INFO]\r\nLANGUAGE =";

struct PatchCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and
    // must be unique among the cases.
    const char* name;
    std::string before;
    bool singleChannel;
    std::string after;
    bool changed;
};

class ConverterPatch : public testing::TestWithParam<PatchCase> {};

TEST_P(ConverterPatch, EditsInPlace) {
    const PatchCase& c = GetParam();
    // The patch edits its argument, so it gets a copy. Comparing the whole text afterwards also
    // catches a change outside the two fields.
    std::vector<std::uint8_t> bytes(c.before.begin(), c.before.end());
    EXPECT_EQ(qaj::patchConverterSettingsBytes(bytes, c.singleChannel), c.changed);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.after);
}

// The format is two digits, 13 for mono and 12 for stereo, written over the two bytes after the
// key. In the first case "4\r" becomes "13", so that line loses its carriage return. At byte 25 a
// 0 becomes 1, while a 2 stays.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConverterPatch,
    testing::Values(PatchCase{"mono_overwrites_digit_and_cr", kHead + "1\r\nOUTWAVFORMAT=4\r\n",
                              true, kHead + "1\r\nOUTWAVFORMAT=13\n", true},
                    PatchCase{"stereo_already_set", kHead + "1\r\nOUTWAVFORMAT=12\r\n", false,
                              kHead + "1\r\nOUTWAVFORMAT=12\r\n", false},
                    PatchCase{"english_becomes_chinese", kHead + "0\r\nOUTWAVFORMAT=12\r\n", false,
                              kHead + "1\r\nOUTWAVFORMAT=12\r\n", true},
                    PatchCase{"other_language_digit_kept", kHead + "2\r\nOUTWAVFORMAT=13\r\n", true,
                              kHead + "2\r\nOUTWAVFORMAT=13\r\n", false},
                    PatchCase{"only_first_key",
                              kHead + "1\r\nOUTWAVFORMAT=05\r\nOUTWAVFORMAT=07\r\n", false,
                              kHead + "1\r\nOUTWAVFORMAT=12\r\nOUTWAVFORMAT=07\r\n", true},
                    PatchCase{"key_is_case_sensitive", kHead + "1\r\noutwavformat=05\r\n", false,
                              kHead + "1\r\noutwavformat=05\r\n", false},
                    PatchCase{"key_before_byte_10_ignored", "OUTWAVFORMAT=05 and more text here",
                              false, "OUTWAVFORMAT=05 and more text here", false},
                    PatchCase{"short_file_has_no_language", "[CONFIG_INFO]\r\nLANG=0", false,
                              "[CONFIG_INFO]\r\nLANG=0", false},
                    PatchCase{"mp3_key_is_not_the_wav_key", kHead + "1\r\nOUTMP3FORMAT=04\r\n",
                              true, kHead + "1\r\nOUTMP3FORMAT=04\r\n", false}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST(ConverterPatchFile, ShippedSettingsGetChineseAndTheMonoFormat) {
    testsupport::TempDir dir;
    const auto shipped = testsupport::shippedConverterSettings();
    const auto original = testsupport::readFileBytes(shipped);
    ASSERT_GT(original.size(), 26u);
    // Without a 0 here to begin with, the check for 1 below would prove nothing.
    ASSERT_EQ(original[25], '0');
    testsupport::writeFileBytes(dir / "sonoxa.ini", original);

    EXPECT_EQ(qaj::patchConverterSettingsFile(dir / "sonoxa.ini", true),
              qaj::PatchResult::Rewritten);
    const auto patched = testsupport::readFileBytes(dir / "sonoxa.ini");
    ASSERT_EQ(patched.size(), original.size());
    EXPECT_EQ(patched[25], '1');
    const std::string text(patched.begin(), patched.end());
    EXPECT_NE(text.find("OUTWAVFORMAT=13\r\n"), std::string::npos);

    // Both fields now hold the wanted values, so a second run has nothing to write.
    EXPECT_EQ(qaj::patchConverterSettingsFile(dir / "sonoxa.ini", true),
              qaj::PatchResult::Unchanged);
    EXPECT_EQ(qaj::patchConverterSettingsFile(dir / "missing.ini", true),
              qaj::PatchResult::CannotOpen);
}

}  // namespace
