/*
 * Runs the converter on cue sheets and checks both the files it leaves and the text it prints. The
 * first test builds a folder holding a disc image, its sheet and a loose song, converts it under a
 * Chinese locale, then compares names, tags and samples. The second hands over four sheets that
 * must be refused together with one good song. Sources go below dir_/in and targets to dir_/out,
 * and everything must be on disk before convert is called.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/tags/TagEntries.h"
#include "common/tags/TextCodec.h"
#include "platform/media/MediaTags.h"
#include "tests/sonoxa/app/ConvertProgramTest.h"
#include "tests/support/SoundComparison.h"

namespace {

namespace fs = std::filesystem;
using SonoxaCueSheetProgram = testsupport::ConvertProgramTest;

// The command line reads a sheet that is not UTF-8 as its locale says.
class ChineseLocale {
  public:
    // The old value is copied into a string before setenv runs, because the pointer from getenv
    // may no longer be valid once the variable changes.
    ChineseLocale() {
        const char* old = std::getenv("LC_ALL");
        saved_ = old != nullptr ? std::optional<std::string>(old) : std::nullopt;
        setenv("LC_ALL", "zh_CN.UTF-8", 1);
    }
    // A variable that was unset before is removed again rather than left empty, so later tests in
    // this process find the environment as it was.
    ~ChineseLocale() {
        if (saved_) {
            setenv("LC_ALL", saved_->c_str(), 1);
        } else {
            unsetenv("LC_ALL");
        }
    }
    // A copy would restore the variable a second time, perhaps while another guard is still in
    // force.
    ChineseLocale(const ChineseLocale&) = delete;
    ChineseLocale& operator=(const ChineseLocale&) = delete;

  private:
    // Empty means LC_ALL was not set at all, which differs from being set to an empty string.
    std::optional<std::string> saved_;
};

// A fixed rate and channel count make two results comparable element by element.
std::vector<std::int16_t> decoded(const fs::path& file) {
    return testsupport::decodeWithFfmpeg(file, 44100, 2);
}

std::string tagOf(const fs::path& file, const std::string& name) {
    return tags::firstEntry(platform::media::readMediaTags(file).entries, {name});
}

// A rip as Windows tools leave it: the sheet in GBK with CRLF lines, written for a WAV image
// that was since compressed to FLAC; a song beside it. The image is left to its sheet.
TEST_F(SonoxaCueSheetProgram, AFolderWithADiscConvertsItsTracksWhichJoinIntoTheImage) {
    const fs::path in = dir_ / "in";
    testsupport::copyOfTestMedia("disc-12s.flac", in, "光盘.flac");
    makeSource("other.wav", "sine440-3s.wav");
    // Sheet times are minutes:seconds:frames with 75 frames to the second, so track 2 has its
    // pause at 4 s and its start at 5 s. The image is named with .wav here although the folder
    // holds a .flac.
    const std::string sheet =
        "TITLE \"唱片\"\r\nFILE \"光盘.wav\" WAVE\r\n TRACK 01 AUDIO\r\n  TITLE \"第一\"\r\n"
        "  INDEX 01 00:00:00\r\n TRACK 02 AUDIO\r\n  TITLE \"第二\"\r\n  INDEX 00 00:04:00\r\n"
        "  INDEX 01 00:05:00\r\n";
    const auto gbk = tags::convertText(sheet, "UTF-8", "GBK");
    ASSERT_TRUE(gbk);
    testsupport::writeFileBytes(in / "光盘.cue",
                                std::vector<std::uint8_t>(gbk->begin(), gbk->end()));

    // Must stand before convert and live past it, since the sheet's GBK bytes are read by the
    // locale in force.
    const ChineseLocale chinese;
    const auto result = convert({"flac", in.string(), "--out", (dir_ / "out").string()});
    ASSERT_EQ(result.exitCode, 0) << result.text;
    // The list has no target named after the image, so the disc came out as its two tracks and not
    // a third time as a whole.
    EXPECT_EQ(filesIn(dir_ / "out"),
              (std::vector<fs::path>{"01 - 第一.flac", "02 - 第二.flac", "other.flac"}));
    EXPECT_EQ(tagOf(dir_ / "out/02 - 第二.flac", "title"), "第二");
    EXPECT_EQ(tagOf(dir_ / "out/02 - 第二.flac", "album"), "唱片");
    // FLAC is lossless, so exact equality can be asked. The tracks are joined in playing order,
    // and a sample lost or doubled at the cut, or a dropped pause between 4 s and 5 s, would break
    // it.
    auto joined = decoded(dir_ / "out/01 - 第一.flac");
    const auto second = decoded(dir_ / "out/02 - 第二.flac");
    joined.insert(joined.end(), second.begin(), second.end());
    EXPECT_TRUE(joined == decoded(testsupport::testMedia("disc-12s.wav")));
}

// Nothing of a refused sheet is read or written; the rest of the batch goes on.
TEST_F(SonoxaCueSheetProgram, ARefusedSheetIsSaidWithItsReasonAndTheOthersConvert) {
    const fs::path in = dir_ / "in";
    makeSource("song.wav", "sine440-3s.wav");
    // This file really exists one level above the sheets, so the two sheets that point at it are
    // refused for its place and not because it is missing.
    testsupport::copyOfTestMedia("disc-12s.wav", dir_.path(), "outside.wav");
    // The last case starts its track at 3 s and one frame, 1/75 s beyond the end of a 3 s song.
    const struct {
        const char* name;
        std::string sheet;
        const char* reason;
    } cases[] = {
        {"missing.cue", "FILE \"gone.flac\" WAVE\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n",
         "names \"gone.flac\", which is not in its folder"},
        {"escaping.cue", "FILE \"../outside.wav\" WAVE\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n",
         "FILE \"../outside.wav\" lies outside its folder"},
        {"absolute.cue",
         "FILE \"" + (dir_ / "outside.wav").string() +
             "\" WAVE\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n",
         "lies outside its folder"},
        {"late.cue", "FILE \"song.wav\" WAVE\n TRACK 01 AUDIO\n  INDEX 01 00:03:01\n",
         "past the end"},
    };
    std::vector<std::string> arguments = {"wav", (in / "song.wav").string(), "--out",
                                          (dir_ / "out").string()};
    for (const auto& each : cases) {
        const std::string text = each.sheet;
        testsupport::writeFileBytes(in / each.name,
                                    std::vector<std::uint8_t>(text.begin(), text.end()));
        arguments.push_back((in / each.name).string());
    }
    const auto result = convert(arguments);
    // One refused input is enough for exit code 1, even though the song was converted.
    EXPECT_EQ(result.exitCode, 1) << result.text;
    for (const auto& each : cases) {
        EXPECT_NE(result.text.find((in / each.name).string() + ": the cue sheet"),
                  std::string::npos)
            << each.name << "\n"
            << result.text;
        EXPECT_NE(result.text.find(each.reason), std::string::npos) << each.reason;
    }
    // The song named by late.cue is still converted in its own right, and no refused sheet leaves
    // a target behind.
    EXPECT_EQ(filesIn(dir_ / "out"), (std::vector<fs::path>{"song.wav"}));
}

}  // namespace
