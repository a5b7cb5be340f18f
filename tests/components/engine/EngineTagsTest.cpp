/*
 * Runs real conversions through the engine and reads the tags of the results back, to check which
 * of a source's texts and pictures arrive in each target format. A table gives the format's
 * number, extension and the fields it can hold; the expected tags are the source's, reduced to
 * those fields and renamed to the keys the probe reports. The fixture converts into its own
 * temporary directory and remembers the last target, so a test can also look at that file's raw
 * bytes after the tags have been compared.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "sonoxa/songs/Id3v1Tag.h"
#include "tests/components/engine/EngineHarness.h"
#include "tests/support/AudioProbe.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/TaggedSources.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestMedia.h"

namespace xevo::test {
namespace {

namespace fs = std::filesystem;
using Tags = testsupport::TagFields;

struct TargetFormat {
    int type;
    const char* extension;
    std::set<std::string> fields;  // what its tags can hold
};

const std::set<std::string> kAllFields = {"title", "artist", "album", "album_artist", "track",
                                          "disc",  "date",   "genre", "comment"};
const std::set<std::string> kRiffInfoFields = {"title", "artist", "album",  "track",
                                               "date",  "genre",  "comment"};

// The mp3 entry has to stay first: the tests of edited texts and of covers take it as kTargets[0].
const TargetFormat kTargets[] = {
    {2, "mp3", kAllFields}, {3, "wav", kRiffInfoFields},
    {4, "wma", kAllFields}, {5, "ra", {"title", "artist", "comment"}},
    {6, "dac", kAllFields},
};

// What FFmpeg names a field when it reads it back from a target.
std::string keyIn(const TargetFormat& target, const std::string& field) {
    if (target.type == 5 && field == "artist") {
        return "author";
    }
    if (target.type == 4 && field == "date") {
        return "WM/Year";  // the attribute Windows Media players read
    }
    return field;
}

// Fields the format cannot hold are left out, not expected empty: a source's disc and album_artist
// vanish for wav, while its date stays for wma under the key WM/Year.
Tags expectedIn(const TargetFormat& target, const Tags& source) {
    Tags expected;
    for (const auto& [field, value] : source) {
        if (target.fields.contains(field)) {
            expected[keyIn(target, field)] = value;
        }
    }
    return expected;
}

class EngineTags : public ::testing::Test {
  protected:
    // The target's name is built from the source's stem and the format's extension, so converting
    // one source twice to the same format writes to the same path. A failed job is recorded with
    // EXPECT_EQ, since gtest's ASSERT macros cannot be used in a function that returns a value;
    // the probe therefore runs even then.
    Tags convertAndProbe(const fs::path& source, const TargetFormat& target,
                         const std::string& tagText = {}) {
        const fs::path out = out_ / (source.stem().string() + "." + target.extension);
        EXPECT_EQ(runJob(makeJob(source, out, target.type, 44100, 2, 16, 128, tagText)), 0);
        lastTarget_ = out;
        return testsupport::probeAudio(out).tags;
    }

    testsupport::TempDir out_;
    fs::path lastTarget_;
};

// No encoder names either: the ffmpeg tool's own "encoder" tag is not the song's.
TEST_F(EngineTags, EveryCommonSourcesTagsReachEveryTarget) {
    for (const auto& source : testsupport::commonTaggedSources()) {
        const fs::path file = testsupport::testMedia(source.name);
        for (const auto& target : kTargets) {
            SCOPED_TRACE(source.name + " to " + target.extension);
            // Whole sets are compared, so a field too many fails just as a missing one does.
            EXPECT_EQ(convertAndProbe(file, target), expectedIn(target, source.tags));
        }
    }
}

TEST_F(EngineTags, ASourceWithoutTagsGivesTargetsWithoutTags) {
    const fs::path file = testsupport::testMedia("tagged-bare.wav");
    for (const auto& target : kTargets) {
        SCOPED_TRACE(target.extension);
        EXPECT_EQ(convertAndProbe(file, target), Tags{});
        const auto bytes = testsupport::readFileBytes(lastTarget_);
        // The check below steps back 128 bytes from the end, so a shorter file must end the test
        // here.
        ASSERT_GE(bytes.size(), 128u);
        // An ID3v2 tag opens a file with "ID3"; an ID3v1 tag is its last 128 bytes and opens with
        // "TAG". Looking at the bytes also catches a tag block that is present but holds no
        // fields.
        EXPECT_NE(std::string(bytes.begin(), bytes.begin() + 3), "ID3");
        EXPECT_NE(std::string(bytes.end() - 128, bytes.end() - 125), "TAG");
    }
}

TEST_F(EngineTags, TheRowsEditedTextsWinButACopyCutToThirtyBytesDoesNot) {
    const testsupport::TaggedSource& source = testsupport::longTitleSource();
    const std::string& longTitle = source.tags.at("title");
    const fs::path file = testsupport::testMedia(source.name);
    const std::string sep = "\x01";
    // The row holds the title as ID3v1 cut it, an edited artist and a new copyright and comment.
    const std::string tagText = " " + sep + longTitle.substr(0, 30) + sep + "New Artist" + sep +
                                "(c) 2026" + sep + "new comment";
    // The title expected is still the source's long one: the row's thirty bytes are merely its
    // beginning, so they must not count as an edit.
    Tags expected = source.tags;
    expected["artist"] = "New Artist";
    expected["comment"] = "new comment";
    expected["copyright"] = "(c) 2026";
    EXPECT_EQ(convertAndProbe(file, kTargets[0], tagText), expected);

    // The texts fit ID3v1 but for the title, so there is none; a shorter title gives one.
    const auto lastBlock = [&] {
        const auto bytes = testsupport::readFileBytes(lastTarget_);
        std::array<char, 128> block{};
        std::copy(bytes.end() - 128, bytes.end(), block.begin());
        return sonoxa::parseId3v1Tag(block, false);
    };
    EXPECT_FALSE(lastBlock());
    // This row ends after the artist. Album, comment, track and genre must therefore come from the
    // source, which the checks below rely on.
    const std::string shortTitle = " " + sep + "Short" + sep + "New Artist";
    convertAndProbe(file, kTargets[0], shortTitle);
    const auto v1 = lastBlock();
    ASSERT_TRUE(v1);
    EXPECT_EQ(v1->title, "Short");
    EXPECT_EQ(v1->artist, "New Artist");
    EXPECT_EQ(v1->album, "Album");
    EXPECT_EQ(v1->comment, "old comment");
    EXPECT_EQ(v1->track, 7);
    EXPECT_EQ(v1->genre, 17);  // Rock
}

TEST_F(EngineTags, ACoverTravelsIntoTheMp3) {
    const fs::path cover = testsupport::testMedia("cover.png");
    const fs::path file = testsupport::testMedia("tagged-covered.flac");
    convertAndProbe(file, kTargets[0]);
    const fs::path extracted = out_ / "extracted.png";
    // The cover is a video stream to ffmpeg. Copying it without encoding keeps its bytes, which is
    // what allows the comparison with the original picture.
    ASSERT_TRUE(testsupport::runFfmpeg(
        {"-i", lastTarget_.string(), "-map", "0:v", "-c", "copy", extracted.string()}));
    EXPECT_EQ(testsupport::readFileBytes(extracted), testsupport::readFileBytes(cover));
}

}  // namespace
}  // namespace xevo::test
