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
#include "tests/support/TempDir.h"

namespace xevo::test {
namespace {

namespace fs = std::filesystem;
using Tags = std::map<std::string, std::string>;

// Accented and CJK texts, a track and disc with totals: what a tagged library holds.
const Tags kSongTags = {
    {"title", "Ça va 夜の歌"}, {"artist", "Zoë Ünter"},
    {"album", "专辑 One"},     {"album_artist", "Various Ärtists"},
    {"track", "3/12"},         {"disc", "1/2"},
    {"date", "1999"},          {"genre", "Synthpop"},
    {"comment", "Live 東京"},
};

struct TargetFormat {
    int type;
    const char* extension;
    std::set<std::string> fields;  // what its tags can hold
};

const std::set<std::string> kAllFields = {"title", "artist", "album", "album_artist", "track",
                                          "disc",  "date",   "genre", "comment"};
const std::set<std::string> kRiffInfoFields = {"title", "artist", "album",  "track",
                                               "date",  "genre",  "comment"};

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

Tags expectedIn(const TargetFormat& target, const Tags& source) {
    Tags expected;
    for (const auto& [field, value] : source) {
        if (target.fields.contains(field)) {
            expected[keyIn(target, field)] = value;
        }
    }
    return expected;
}

std::vector<std::string> metadataArguments(const Tags& tags) {
    std::vector<std::string> arguments;
    for (const auto& [key, value] : tags) {
        arguments.insert(arguments.end(), {"-metadata", key + "=" + value});
    }
    return arguments;
}

class EngineTags : public ::testing::Test {
  protected:
    // Half a second of tone in `name`, tagged by the ffmpeg tool with `tags`.
    static fs::path makeSource(const std::string& name, const Tags& tags,
                               const std::vector<std::string>& extra = {}) {
        std::vector<std::string> arguments = {"-f", "lavfi", "-i", "sine=frequency=440:d=0.5"};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        const auto metadata = metadataArguments(tags);
        arguments.insert(arguments.end(), metadata.begin(), metadata.end());
        const fs::path source = *folder_ / name;
        arguments.push_back(source.string());
        EXPECT_TRUE(testsupport::runFfmpeg(arguments)) << name;
        return source;
    }

    static void SetUpTestSuite() { folder_ = new testsupport::TempDir; }
    static void TearDownTestSuite() {
        delete folder_;
        folder_ = nullptr;
    }

    Tags convertAndProbe(const fs::path& source, const TargetFormat& target,
                         const std::string& tagText = {}) {
        const fs::path out = out_ / (source.stem().string() + "." + target.extension);
        EXPECT_EQ(runJob(makeJob(source, out, target.type, 44100, 2, 16, 128, tagText)), 0);
        lastTarget_ = out;
        return testsupport::probeAudio(out).tags;
    }

    static testsupport::TempDir* folder_;
    testsupport::TempDir out_;
    fs::path lastTarget_;
};
testsupport::TempDir* EngineTags::folder_ = nullptr;

TEST_F(EngineTags, EveryCommonSourcesTagsReachEveryTarget) {
    // No encoder names either: the ffmpeg tool's own "encoder" tag is not the song's.
    const Tags wavSource = [] {
        Tags tags = kSongTags;
        tags.erase("album_artist");
        tags.erase("disc");
        return tags;
    }();
    struct Source {
        const char* name;
        std::vector<std::string> extra;
        Tags tags;
    };
    const Source sources[] = {
        {"id3v24.mp3", {"-id3v2_version", "4", "-write_id3v1", "1"}, kSongTags},
        {"vorbis.flac", {}, kSongTags},
        {"vorbis.ogg", {"-c:a", "libvorbis"}, kSongTags},
        {"itunes.m4a", {}, kSongTags},
        {"asf.wma", {}, kSongTags},
        // RIFF INFO has no album artist or disc.
        {"info.wav", {}, wavSource},
    };
    for (const auto& source : sources) {
        const fs::path file = makeSource(source.name, source.tags, source.extra);
        for (const auto& target : kTargets) {
            SCOPED_TRACE(std::string(source.name) + " to " + target.extension);
            EXPECT_EQ(convertAndProbe(file, target), expectedIn(target, source.tags));
        }
    }
}

TEST_F(EngineTags, ASourceWithoutTagsGivesTargetsWithoutTags) {
    const fs::path file =
        makeSource("bare.wav", {}, {"-fflags", "+bitexact", "-map_metadata", "-1"});
    for (const auto& target : kTargets) {
        SCOPED_TRACE(target.extension);
        EXPECT_EQ(convertAndProbe(file, target), Tags{});
        const auto bytes = testsupport::readFileBytes(lastTarget_);
        ASSERT_GE(bytes.size(), 128u);
        EXPECT_NE(std::string(bytes.begin(), bytes.begin() + 3), "ID3");
        EXPECT_NE(std::string(bytes.end() - 128, bytes.end() - 125), "TAG");
    }
}

TEST_F(EngineTags, TheRowsEditedTextsWinButACopyCutToThirtyBytesDoesNot) {
    const std::string longTitle = "A Title Longer Than Thirty Bytes Of ID3v1";
    const fs::path file = makeSource("edited.mp3",
                                     {{"title", longTitle},
                                      {"artist", "Old Artist"},
                                      {"comment", "old comment"},
                                      {"album", "Album"},
                                      {"track", "7"},
                                      {"genre", "Rock"}},
                                     {"-id3v2_version", "3"});
    const std::string sep = "\x01";
    // The row holds the title as ID3v1 cut it, an edited artist and a new copyright and comment.
    const std::string tagText = " " + sep + longTitle.substr(0, 30) + sep + "New Artist" + sep +
                                "(c) 2026" + sep + "new comment";
    const Tags expected = {
        {"title", longTitle},     {"artist", "New Artist"}, {"comment", "new comment"},
        {"album", "Album"},       {"track", "7"},           {"genre", "Rock"},
        {"copyright", "(c) 2026"}};
    EXPECT_EQ(convertAndProbe(file, kTargets[0], tagText), expected);

    // The texts fit ID3v1 but for the title, so there is none; a shorter title gives one.
    const auto lastBlock = [&] {
        const auto bytes = testsupport::readFileBytes(lastTarget_);
        std::array<char, 128> block{};
        std::copy(bytes.end() - 128, bytes.end(), block.begin());
        return sonoxa::parseId3v1Tag(block, false);
    };
    EXPECT_FALSE(lastBlock());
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
    const fs::path cover = *folder_ / "cover.png";
    ASSERT_TRUE(testsupport::runFfmpeg(
        {"-f", "lavfi", "-i", "testsrc=size=64x64:d=1", "-frames:v", "1", cover.string()}));
    const fs::path file = makeSource("covered.flac", {{"title", "Covered"}},
                                     {"-i", cover.string(), "-map", "0:a", "-map", "1:v", "-c:v",
                                      "copy", "-disposition:v", "attached_pic"});
    convertAndProbe(file, kTargets[0]);
    const fs::path extracted = out_ / "extracted.png";
    ASSERT_TRUE(testsupport::runFfmpeg(
        {"-i", lastTarget_.string(), "-map", "0:v", "-c", "copy", extracted.string()}));
    EXPECT_EQ(testsupport::readFileBytes(extracted), testsupport::readFileBytes(cover));
}

}  // namespace
}  // namespace xevo::test
