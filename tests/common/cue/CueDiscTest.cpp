/*
 * Tests how a cue sheet, or a FLAC image that carries one, is opened as a disc of tracks, and how
 * a track's path is made and read back. Each test builds its own temporary folder from shared
 * media and written sheets, then compares image, sample range, error text or name with fixed
 * expectations. The track-cutting test also decodes the shared WAV and cuts it into three files,
 * so that one disc can be described by one image or by several. Positions are worked out in
 * samples at 44100 Hz.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "common/cue/CueDisc.h"
#include "platform/media/AudioTrackDecoder.h"
#include "platform/media/WavFile.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestMedia.h"

namespace {

using testsupport::copyOfTestMedia;
using testsupport::TempDir;

// The rate is used both to decode the shared image and to work out expected positions, so it has
// to match the images' own rate, which the first test also checks for each track.
constexpr int kRate = 44100;
// The shared images' length: 12 s.
constexpr std::int64_t kImageSamples = 12 * kRate;

// Turns a sheet position into samples. At 75 frames a second one frame is 588 samples, so the
// division leaves no remainder: 9 s and 37 frames are 712 frames, or 418656 samples. Multiplying
// before dividing keeps it exact.
std::int64_t samplesAt(int seconds, int frames) {
    return (seconds * cue::kCueFramesPerSecond + frames) * kRate / cue::kCueFramesPerSecond;
}

// Binary mode keeps the CRLF and LF of a sheet as written. The unnamed stream closes at the end of
// the statement, so the file is complete before the sheet is opened, and an earlier sheet of the
// same name is replaced.
void write(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// Decodes the whole file to 16-bit stereo in memory. An empty chunk marks the end.
std::vector<std::uint8_t> pcmOf(const std::filesystem::path& file) {
    platform::media::AudioTrackDecoder decoder(file, {kRate, 2, 16});
    std::vector<std::uint8_t> all;
    for (auto chunk = decoder.next(); !chunk.empty(); chunk = decoder.next()) {
        all.insert(all.end(), chunk.begin(), chunk.end());
    }
    return all;
}

// Three images of one disc, one per track, cut from the shared image at 4 s and 9 s.
void writeOneFilePerTrack(const std::filesystem::path& folder) {
    const auto pcm = pcmOf(testsupport::testMedia("disc-12s.wav"));
    // Bytes of one sample in both channels: 2 channels of 2 bytes. Cuts at multiples of it never
    // split a sample.
    const std::size_t frame = 4;
    // Neighbouring entries bound one part, so four cuts give three files. The cut at 4 s is byte
    // 705600 and the one at 9 s byte 1587600, which makes parts of 4, 5 and 3 seconds.
    const std::vector<std::size_t> cuts = {0, 4 * kRate * frame, 9 * kRate * frame, pcm.size()};
    for (std::size_t at = 0; at + 1 < cuts.size(); ++at) {
        platform::media::WavWriter writer(folder / ("part" + std::to_string(at + 1) + ".wav"),
                                          {kRate, 2, 16});
        writer.write({pcm.data() + cuts[at], cuts[at + 1] - cuts[at]});
        writer.finish();
    }
}

// The expected range of one track, in samples of its own image. The end is exclusive: the next
// track of the same image starts at that very sample. toImageEnd is set for the last track of an
// image, whose end comes from the image's length and not from another index.
struct Span {
    std::string image;
    std::int64_t start;
    std::int64_t end;
    bool toImageEnd;
};

// One sheet with the tracks it should give, in sheet order. The name appears in the trace of a
// failure.
struct DiscCase {
    const char* name;
    std::string sheet;
    std::vector<Span> expected;
};

// The sheets share one folder, which holds disc.flac and part1.wav to part3.wav. In the first
// sheet track 2 has INDEX 00 at 4 s and INDEX 01 at 5 s, and track 1 is expected to run to 5 s, so
// the pregap belongs to the track before.
std::vector<DiscCase> discCases() {
    const std::int64_t two = samplesAt(5, 0);
    const std::int64_t three = samplesAt(9, 37);
    return {
        {"pregap ends the track before",
         "FILE \"disc.flac\" WAVE\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n"
         " TRACK 02 AUDIO\n  INDEX 00 00:04:00\n  INDEX 01 00:05:00\n"
         " TRACK 03 AUDIO\n  INDEX 01 00:09:37\n",
         {{"disc.flac", 0, two, false},
          {"disc.flac", two, three, false},
          {"disc.flac", three, kImageSamples, true}}},
        // Written for the WAV the disc was ripped to; only the FLAC is there. CRLF lines.
        {"another extension beside the sheet",
         "FILE \"DISC.WAV\" WAVE\r\n TRACK 01 AUDIO\r\n  INDEX 01 00:00:00\r\n"
         " TRACK 02 AUDIO\r\n  INDEX 01 00:05:00\r\n",
         {{"disc.flac", 0, two, false}, {"disc.flac", two, kImageSamples, true}}},
        {"one file per track",
         "FILE \"part1.wav\" WAVE\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n"
         "FILE \"part2.wav\" WAVE\n TRACK 02 AUDIO\n  INDEX 01 00:00:00\n"
         "FILE \"part3.wav\" WAVE\n TRACK 03 AUDIO\n  INDEX 01 00:00:00\n",
         {{"part1.wav", 0, 4 * kRate, true},
          {"part2.wav", 0, 5 * kRate, true},
          {"part3.wav", 0, 3 * kRate, true}}},
        // A hidden first-track pregap is left out.
        {"hidden pregap",
         "FILE \"disc.flac\" WAVE\n TRACK 01 AUDIO\n  INDEX 01 00:02:00\n",
         {{"disc.flac", samplesAt(2, 0), kImageSamples, true}}},
    };
}

// All images are put in place once, and only disc.cue is rewritten for each case.
TEST(CueDisc, TracksAreCutFromTheImagesTheSheetNames) {
    TempDir folder;
    copyOfTestMedia("disc-12s.flac", folder.path(), "disc.flac");
    writeOneFilePerTrack(folder.path());
    for (const DiscCase& each : discCases()) {
        SCOPED_TRACE(each.name);
        write(folder / "disc.cue", each.sheet);
        const cue::CueDisc disc = cue::openCueDisc(folder / "disc.cue", false);
        ASSERT_EQ(disc.error, "");
        // An assertion and not an expectation, because the loop below indexes the tracks by the
        // expected count.
        ASSERT_EQ(disc.tracks.size(), each.expected.size());
        for (std::size_t at = 0; at < each.expected.size(); ++at) {
            const Span& want = each.expected[at];
            const cue::DiscTrack& got = disc.tracks[at];
            // Numbers run on through the disc, also when each track has a file of its own.
            EXPECT_EQ(got.number, static_cast<int>(at + 1));
            EXPECT_EQ(got.image, folder / want.image);
            EXPECT_EQ(got.start, want.start);
            EXPECT_EQ(got.end, want.end);
            EXPECT_EQ(got.toImageEnd, want.toImageEnd);
            EXPECT_EQ(got.sampleRate, kRate);
        }
    }
}

// The image itself is opened here, with no sheet beside it, and each track then points back to
// that image. A FLAC without an embedded sheet has to give an error that says so.
TEST(CueDisc, AFlacImageOffersTheSheetItCarries) {
    TempDir folder;
    const auto image = copyOfTestMedia("disc-12s-cuesheet.flac", folder.path());
    const cue::CueDisc disc = cue::openCueDisc(image, false);
    ASSERT_EQ(disc.error, "");
    ASSERT_EQ(disc.tracks.size(), 3U);
    EXPECT_EQ(disc.tracks[1].image, image);
    EXPECT_EQ(disc.tracks[1].start, samplesAt(5, 0));
    EXPECT_EQ(disc.tracks[1].tags.song.title, "Two");
    EXPECT_EQ(cue::cueTrackName(disc.tracks[1]), "02 - Two");

    const auto plain = copyOfTestMedia("disc-12s.flac", folder.path());
    EXPECT_NE(cue::openCueDisc(plain, false).error.find("carries no cue sheet"), std::string::npos);
}

// Nothing outside the sheet's folder is looked at, and a missing image is named.
TEST(CueDisc, SheetsThatLeadElsewhereAreRefusedWithTheirReason) {
    TempDir root;
    const auto folder = root / "disc";
    std::filesystem::create_directories(folder);
    // The outside image really exists, so those cases are refused for where the name leads and not
    // because the file is missing.
    copyOfTestMedia("disc-12s.wav", root.path(), "outside.wav");
    copyOfTestMedia("disc-12s.wav", folder, "disc.wav");
    const std::string track = " TRACK 01 AUDIO\n  INDEX 01 00:00:00\n";
    // The reason is a part of the expected error. The disc is 12 s long, so an index of 00:12:00
    // falls exactly on its end and is already refused: no sample would be left for the track.
    const struct {
        std::string file;
        std::string index;
        const char* reason;
    } cases[] = {
        {"../outside.wav", "00:00:00", "lies outside its folder"},
        {"..\\outside.wav", "00:00:00", "lies outside its folder"},
        {(root / "outside.wav").string(), "00:00:00", "lies outside its folder"},
        {"C:\\rips\\disc.wav", "00:00:00", "lies outside its folder"},
        {"sub/../../outside.wav", "00:00:00", "lies outside its folder"},
        {"missing.wav", "00:00:00", "names \"missing.wav\", which is not in its folder"},
        {"disc.wav", "00:12:00", "past the end"},
        {"disc.wav", "59:00:00", "past the end"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.file + " " + each.index);
        write(folder / "disc.cue",
              "FILE \"" + each.file + "\" WAVE\n TRACK 01 AUDIO\n  INDEX 01 " + each.index + "\n");
        const cue::CueDisc disc = cue::openCueDisc(folder / "disc.cue", false);
        // A refused sheet gives no tracks at all, not the ones that could still be read.
        EXPECT_TRUE(disc.tracks.empty());
        EXPECT_NE(disc.error.find(each.reason), std::string::npos) << disc.error;
    }
    // Inside the folder an absolute name is the sheet's own image.
    write(folder / "disc.cue", "FILE \"" + (folder / "disc.wav").string() + "\" WAVE\n" + track);
    EXPECT_EQ(cue::openCueDisc(folder / "disc.cue", false).error, "");
}

TEST(CueDisc, TrackPathsNameTheirDiscAndNumberOnly) {
    TempDir folder;
    const auto sheet = folder / "disc.cue";
    // An empty sheet is enough: the path is taken apart without reading the sheet's contents. It
    // does have to be an existing file, as the cases with a directory and a missing sheet show.
    write(sheet, "");
    std::filesystem::create_directories(folder / "dir.cue");
    // The number takes exactly two digits from 01 up, so "3 - Title" and "00 - Title" are no track
    // paths, while "99" without a title is one.
    const struct {
        std::string path;
        int number;  // 0: no track path
    } cases[] = {
        {sheet.string() + "/03 - Title", 3},
        {sheet.string() + "/12 - A/B", 0},  // the '/' a title may not keep
        {sheet.string() + "/99", 99},
        {sheet.string() + "/3 - Title", 0},
        {sheet.string() + "/00 - Title", 0},
        {(folder / "dir.cue").string() + "/03 - Title", 0},
        {(folder / "missing.cue").string() + "/03 - Title", 0},
        {"03 - Title", 0},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.path);
        const auto ref = cue::cueTrackRef(each.path);
        // No reference counts as 0, which is free for this because no track has that number.
        EXPECT_EQ(ref ? ref->number : 0, each.number);
        if (ref) {
            EXPECT_EQ(ref->disc, sheet);
        }
    }
    // Going the other way, a '/' in the title becomes '_', so the path keeps a single last part
    // that can be read back. The number is padded to two digits, and a track without a title is
    // named after its number.
    cue::DiscTrack slashed{.number = 7};
    slashed.tags.song.title = "A/B";
    EXPECT_EQ(cue::cueTrackPath(sheet, slashed), sheet.string() + "/07 - A_B");
    EXPECT_EQ(cue::cueTrackName(cue::DiscTrack{.number = 4}), "04 - Track 04");
}

}  // namespace
