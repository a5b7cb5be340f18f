/*
 * Converts songs through the engine, writes loudness tags into the results with writeLoudnessTags
 * and reads the files back to see what changed. The fixture's converted makes the file in a
 * temporary directory, probedTags asks ffprobe for its tags, and loudnessTagsIn keeps the gains
 * and peaks, so that one map comparison with kReplayGain or, for Opus, kR128 finds missing, wrong
 * and surplus tags alike. The ID3 versions and the parts of a WAV are looked at with TagLib
 * instead. Title, artist and cover are checked as well, because a write may add gains but must
 * lose nothing.
 */
#include <gtest/gtest.h>
#include <taglib/id3v1tag.h>
#include <taglib/id3v2header.h>
#include <taglib/id3v2tag.h>
#include <taglib/infotag.h>
#include <taglib/mpegfile.h>
#include <taglib/textidentificationframe.h>
#include <taglib/wavfile.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/media/MediaTags.h"
#include "platform/process/Process.h"
#include "sonoxa/songs/LoudnessTags.h"
#include "tests/components/engine/EngineHarness.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestMedia.h"

namespace sonoxa {
namespace {

namespace fs = std::filesystem;
using Tags = std::map<std::string, std::string>;

// The last field is true unless a row says otherwise, as the WAV row of kTargets does. Its gains
// are then expected to be absent from ffprobe's answer, and a test of their own looks for them
// with TagLib.
struct Target {
    TargetType type;
    const char* extension;
    bool carriesCover;  // as the engine writes it
    // FFmpeg reads a WAV's "id3 " chunk only when it has no RIFF INFO list.
    bool ffmpegReadsGainsBesideTexts = true;
};

// Every target the engine writes that carries tags, each made by the engine.
const Target kTargets[] = {
    {TargetType::Mp3, "mp3", true},   {TargetType::Wav, "wav", false, false},
    {TargetType::Wma, "wma", false},  {TargetType::Dac, "dac", false},
    {TargetType::Flac, "flac", true}, {TargetType::Alac, "m4a", true},
    {TargetType::Opus, "opus", true}, {TargetType::Vorbis, "ogg", true},
    {TargetType::Aac, "m4a", true},
};

// A titled song with a cover, and the row's artist for it (tagText's fields after the
// settings).
const char* const kTitledSong = "tagged-covered.flac";
// Joined with + because a hex escape takes in every hex digit after it: in one literal, the C of
// Covered would become part of the \x01 before it.
const std::string kRowTexts = std::string(" \x01") + "Covered" + "\x01" + "The Band";

const LoudnessLevel kTrack{-11.52, 0.988553};
// The album gain is -18 - (-13.0) = -5.00 dB. The peak lies above 1 on purpose: it must be written
// as 1.023000, not cut down to 1.
const LoudnessLevel kAlbum{-13.0, 1.023};

// Worked by hand: -18 - (-11.52) = -6.48 dB; Q7.8 (-23 + 11.52) x 256 = -2938.88.
const Tags kReplayGain = {{"replaygain_track_gain", "-6.48 dB"},
                          {"replaygain_track_peak", "0.988553"},
                          {"replaygain_album_gain", "-5.00 dB"},
                          {"replaygain_album_peak", "1.023000"}};
// The nearest whole number is expected: -2938.88 gives -2939, where dropping the fraction would
// give -2938. The album value is exact, (-23 + 13) x 256 = -2560. No peaks are expected beside
// these gains.
const Tags kR128 = {{"r128_track_gain", "-2939"}, {"r128_album_gain", "-2560"}};

std::string lower(std::string text) {
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which a plain char of a UTF-8 text can have.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Every tag ffprobe reads, the container's and the streams', names in lower case (players
// compare them so).
Tags probedTags(const fs::path& file) {
    const auto run = platform::runCapturingOutput(
        {"/usr/bin/ffprobe",
         {"-v", "error", "-show_entries", "format_tags:stream_tags", "-of", "json", file.string()},
         {}});
    // EXPECT and not ASSERT, since ASSERT returns without a value and so cannot stand in a
    // function that returns one.
    EXPECT_EQ(run.exitCode, 0) << run.text;
    // Output that is not JSON yields an empty object and so an empty map; a test's at("title")
    // then throws, which GoogleTest reports as a failure.
    const QJsonObject probe = QJsonDocument::fromJson(QByteArray::fromStdString(run.text)).object();
    Tags tags;
    const auto collect = [&](const QJsonObject& from) {
        const QJsonObject found = from.value(QStringLiteral("tags")).toObject();
        for (auto it = found.begin(); it != found.end(); ++it) {
            tags[lower(it.key().toStdString())] = it.value().toString().toStdString();
        }
    };
    // The container comes first and the streams follow in order, so where two carry the same name
    // in lower case, the later one's value stays.
    collect(probe.value(QStringLiteral("format")).toObject());
    for (const auto stream : probe.value(QStringLiteral("streams")).toArray()) {
        collect(stream.toObject());
    }
    return tags;
}

// Selects by prefix and not by the expected names, so that an album gain nobody asked for, or an
// R128 gain in an MP3, shows up as a difference.
Tags loudnessTagsIn(const Tags& tags) {
    Tags found;
    for (const auto& [name, value] : tags) {
        if (name.starts_with("replaygain_") || name.starts_with("r128_")) {
            found[name] = value;
        }
    }
    return found;
}

class LoudnessTags : public ::testing::Test {
  protected:
    fs::path converted(const Target& target, const std::string& source = kTitledSong,
                       const std::string& rowTexts = kRowTexts) {
        // The source's stem and the type's number keep names apart within one directory: ALAC and
        // AAC both end in m4a, and the WAV test converts two sources to the same type.
        const fs::path out =
            out_ / (fs::path(source).stem().string() + "-" +
                    std::to_string(static_cast<int>(target.type)) + "." + target.extension);
        // Types numbered up to Dac are given 44100 Hz, 2 channels, 16 bits and 128 kbps; those
        // after it get 0 for all four. The choice hangs on the order of the enum's values.
        const bool older = static_cast<int>(target.type) <= static_cast<int>(TargetType::Dac);
        const auto job = xevo::test::makeJob(
            testsupport::testMedia(source), out, static_cast<int>(target.type), older ? 44100 : 0,
            older ? 2 : 0, older ? 16 : 0, older ? 128 : 0, rowTexts);
        EXPECT_EQ(xevo::test::runJob(job), 0) << target.extension;
        return out;
    }

    // GoogleTest builds a new fixture for each test, so each one starts with an empty directory
    // and can count the files in it.
    testsupport::TempDir out_;
};

TEST_F(LoudnessTags, EveryTargetCarriesWhatItsPlayersReadAndKeepsItsTags) {
    for (const Target& target : kTargets) {
        SCOPED_TRACE(target.extension);
        const fs::path file = converted(target);
        const Tags before = probedTags(file);
        ASSERT_EQ(before.at("title"), "Covered");
        // The engine itself must have written no gains; otherwise those found below would prove
        // nothing about writeLoudnessTags.
        ASSERT_TRUE(loudnessTagsIn(before).empty());
        const auto cover = platform::media::readMediaTags(file).picture;
        ASSERT_EQ(cover.has_value(), target.carriesCover);

        // A second write replaces the first, never adds to it.
        ASSERT_EQ(writeLoudnessTags(file, target.type, {-30.0, 0.1}, std::nullopt).outcome,
                  LoudnessTagOutcome::Written);
        // All values differ from the first write's, and an album is added to a file that had track
        // gains alone.
        const LoudnessTagResult result = writeLoudnessTags(file, target.type, kTrack, kAlbum);
        ASSERT_EQ(result.outcome, LoudnessTagOutcome::Written) << result.reason;

        const Tags after = probedTags(file);
        const Tags& expected = target.type == TargetType::Opus ? kR128 : kReplayGain;
        // For the WAV the expected map is empty: ffprobe sees the INFO list's texts and not the
        // gains.
        EXPECT_EQ(loudnessTagsIn(after), target.ffmpegReadsGainsBesideTexts ? expected : Tags{});
        EXPECT_EQ(after.at("title"), "Covered");
        EXPECT_EQ(after.at("artist"), "The Band");
        const auto coverAfter = platform::media::readMediaTags(file).picture;
        // Must stop the test on a mismatch, because coverAfter is dereferenced below whenever the
        // file had a cover before.
        ASSERT_EQ(coverAfter.has_value(), target.carriesCover);
        if (cover) {
            EXPECT_EQ(coverAfter->data, cover->data);
        }
        EXPECT_EQ(xevo::test::filesIn(out_.path()).size(), 1U) << "a temporary is left";
        // The count above expects one file in the directory, so each pass has to clear away its
        // own.
        fs::remove(file);
    }
}

TEST_F(LoudnessTags, TrackGainsAloneWhenThereIsNoAlbum) {
    // MP3 and Opus by their places in kTargets, one for each way of naming the gains; reordering
    // that table changes what is tested here.
    for (const Target& target : {kTargets[0], kTargets[6]}) {
        SCOPED_TRACE(target.extension);
        const fs::path file = converted(target);
        ASSERT_EQ(writeLoudnessTags(file, target.type, kTrack, std::nullopt).outcome,
                  LoudnessTagOutcome::Written);
        const Tags expected = target.type == TargetType::Opus
                                  ? Tags{{"r128_track_gain", "-2939"}}
                                  : Tags{{"replaygain_track_gain", "-6.48 dB"},
                                         {"replaygain_track_peak", "0.988553"}};
        EXPECT_EQ(loudnessTagsIn(probedTags(file)), expected);
    }
}

// The engine writes ID3v2.3 and an ID3v1 tag, which stay so.
TEST_F(LoudnessTags, Mp3KeepsItsTagVersionAndItsId3v1Tag) {
    const fs::path mp3 = converted(kTargets[0]);
    ASSERT_EQ(writeLoudnessTags(mp3, TargetType::Mp3, kTrack, kAlbum).outcome,
              LoudnessTagOutcome::Written);
    TagLib::MPEG::File file(mp3.c_str());
    ASSERT_TRUE(file.hasID3v2Tag());
    // TagLib saves ID3v2.4 by default, so a save that does not ask for version 3 would fail here.
    EXPECT_EQ(file.ID3v2Tag()->header()->majorVersion(), 3U);
    EXPECT_TRUE(file.hasID3v1Tag());
    EXPECT_EQ(file.ID3v1Tag()->title().to8Bit(true), "Covered");
}

// FFmpeg reads the "id3 " chunk of a WAV without an INFO list; with one, the chunk holds the
// gains after the list's texts (TagLib, which foobar2000 reads as), and the list stays.
TEST_F(LoudnessTags, WavGainsLieInAnId3ChunkBesideItsInfoList) {
    const fs::path bare = converted(kTargets[1], "tagged-bare.wav", "");
    ASSERT_EQ(writeLoudnessTags(bare, TargetType::Wav, kTrack, kAlbum).outcome,
              LoudnessTagOutcome::Written);
    // Without an INFO list ffprobe does see the chunk, so the gains' values in a WAV can be
    // checked by a second reader.
    EXPECT_EQ(loudnessTagsIn(probedTags(bare)), kReplayGain);

    const fs::path titled = converted(kTargets[1]);
    ASSERT_EQ(writeLoudnessTags(titled, TargetType::Wav, kTrack, kAlbum).outcome,
              LoudnessTagOutcome::Written);
    TagLib::RIFF::WAV::File file(titled.c_str());
    ASSERT_TRUE(file.hasInfoTag());
    EXPECT_EQ(file.InfoTag()->title().to8Bit(true), "Covered");
    ASSERT_TRUE(file.hasID3v2Tag());
    TagLib::ID3v2::Tag& chunk = *file.ID3v2Tag();
    EXPECT_EQ(chunk.title().to8Bit(true), "Covered");
    EXPECT_EQ(chunk.artist().to8Bit(true), "The Band");
    for (const auto& [name, value] : kReplayGain) {
        // The find call compares descriptions exactly, so this also demands that the names were
        // written in upper case, as in REPLAYGAIN_TRACK_GAIN.
        const auto* frame =
            TagLib::ID3v2::UserTextIdentificationFrame::find(&chunk, TagLib::String(name).upper());
        ASSERT_NE(frame, nullptr) << name;
        // A user text frame lists its description first and its value after it, so the value is
        // the last field.
        EXPECT_EQ(frame->fieldList().back().to8Bit(true), value);
    }
}

// What cannot be read as its kind, or opened at all, stays byte for byte; RA carries none.
TEST_F(LoudnessTags, ATargetThatCannotTakeThemStaysAsItWas) {
    for (const Target& target : kTargets) {
        SCOPED_TRACE(target.extension);
        const fs::path file = converted(target);
        // Zeros of the same length: the file exists and can be opened, but has no header of its
        // kind.
        std::vector<std::uint8_t> damaged(testsupport::readFileBytes(file).size(), 0);
        testsupport::writeFileBytes(file, damaged);
        const LoudnessTagResult result = writeLoudnessTags(file, target.type, kTrack, kAlbum);
        EXPECT_EQ(result.outcome, LoudnessTagOutcome::Failed);
        EXPECT_FALSE(result.reason.empty());
        EXPECT_EQ(testsupport::readFileBytes(file), damaged);
        EXPECT_EQ(xevo::test::filesIn(out_.path()).size(), 1U) << "a temporary is left";
        fs::remove(file);
    }
    // A file that does not exist, and a directory in the place of a file.
    for (const fs::path& unopenable : {out_ / "missing.mp3", out_.path()}) {
        EXPECT_EQ(writeLoudnessTags(unopenable, TargetType::Mp3, kTrack, kAlbum).outcome,
                  LoudnessTagOutcome::Failed);
    }
    // RA is not in kTargets. Its outcome is CannotCarry and not Failed: the file is sound, and its
    // kind has no place for the tags.
    const fs::path ra = converted({TargetType::Ra, "ra", false});
    const auto bytes = testsupport::readFileBytes(ra);
    EXPECT_EQ(writeLoudnessTags(ra, TargetType::Ra, kTrack, kAlbum).outcome,
              LoudnessTagOutcome::CannotCarry);
    EXPECT_EQ(testsupport::readFileBytes(ra), bytes);
}

}  // namespace
}  // namespace sonoxa
