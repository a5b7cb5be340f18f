/*
 * Tests how a parsed sheet and the length and rate of each of its files become sample ranges, and
 * how disc and track texts are merged into tags. The sheets go through the real parser first, so a
 * parser failure shows here too. A source is written as length in samples, then rate. An expected
 * span is the file's index, the start and the exclusive end.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/cue/CueSheet.h"
#include "common/cue/CueTracks.h"

namespace {

using cue::CueSheet;
using cue::CueSource;
using cue::CueSpan;

// On a parse failure the test goes on with an empty sheet, after recording the error and its line.
CueSheet parsed(const std::string& text) {
    auto parse = cue::parseCueSheet(text, false);
    EXPECT_TRUE(parse.sheet) << parse.error << " at line " << parse.line;
    return parse.sheet ? std::move(*parse.sheet) : CueSheet{};
}

// For sheets that should work: an error is recorded here, and the spans are returned for the
// caller to compare. The sources have to be in the order of the sheet's FILE lines.
std::vector<CueSpan> spansOf(const std::string& text, const std::vector<CueSource>& sources,
                             bool keepHiddenPregap = false) {
    const auto result = cue::cueTrackSpans(parsed(text), sources, keepHiddenPregap);
    EXPECT_EQ(result.error, "");
    return result.spans;
}

// 00:01:01 is 76 frames: at 32 kHz not a whole number of samples, so rounding shows.
const std::string kPregaps =
    "FILE \"disc.flac\" WAVE\n"
    "TRACK 01 AUDIO\nINDEX 01 00:00:00\n"
    "TRACK 02 AUDIO\nINDEX 00 00:01:01\nINDEX 01 00:02:00\n"
    "TRACK 03 AUDIO\nINDEX 01 00:03:37\n";

TEST(CueTracks, TracksJoinIntoTheImageWithPregapsEndingTheTrackBefore) {
    // Track 1 ends at track 2's INDEX 01, 2 s or 64000 samples, and not at its INDEX 00. Track 3
    // starts at 3 * 75 + 37 = 262 frames, and 262 * 32000 / 75 is 111786.67, cut to 111786. Track
    // 2 ends on that same sample, so the spans join without a gap or an overlap.
    const std::vector<CueSpan> expected = {
        {0, 0, 2 * 32000}, {0, 2 * 32000, (3 * 75 + 37) * 32000 / 75}, {0, 111786, 200000}};
    EXPECT_EQ(spansOf(kPregaps, {{200000, 32000}}), expected);
}

TEST(CueTracks, AHiddenFirstPregapIsLeftOutUnlessAskedFor) {
    const std::string sheet =
        "FILE a.wav WAVE\nTRACK 01 AUDIO\nINDEX 00 00:00:00\nINDEX 01 00:01:00\n"
        "TRACK 02 AUDIO\nINDEX 01 00:02:00\n";
    // Track 1 has its INDEX 01 at 1 s, so it starts at sample 44100 and the second before it
    // belongs to no track.
    EXPECT_EQ(spansOf(sheet, {{44100 * 3, 44100}}),
              (std::vector<CueSpan>{{0, 44100, 88200}, {0, 88200, 132300}}));
    // With the flag set, track 1 starts at its INDEX 00, sample 0. Track 2 stays as it was.
    EXPECT_EQ(spansOf(sheet, {{44100 * 3, 44100}}, true),
              (std::vector<CueSpan>{{0, 0, 88200}, {0, 88200, 132300}}));
}

// Three layouts of the same two files have to give the same spans. In the second, track 2's pregap
// lies in the first file and stays with track 1. In the third, track 2 has its INDEX 01 at frame
// 30, sample 19200, yet its span starts at 0: a pregap at the head of a later file is kept with
// its own track.
TEST(CueTracks, TracksInSeveralFilesEndWithTheirFile) {
    const struct {
        const char* name;
        std::string sheet;
    } cases[] = {
        {"one file per track",
         "FILE 1.wav WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n"
         "FILE 2.wav WAVE\nTRACK 02 AUDIO\nINDEX 01 00:00:00\n"},
        {"the pregap at the end of the file before",
         "FILE 1.wav WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n"
         "TRACK 02 AUDIO\nINDEX 00 00:01:00\nFILE 2.wav WAVE\nINDEX 01 00:00:00\n"},
        {"the pregap at the start of its own file",
         "FILE 1.wav WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n"
         "FILE 2.wav WAVE\nTRACK 02 AUDIO\nINDEX 00 00:00:00\nINDEX 01 00:00:30\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(spansOf(c.sheet, {{96000, 48000}, {70000, 48000}}),
                  (std::vector<CueSpan>{{0, 0, 96000}, {1, 0, 70000}}));
    }
}

TEST(CueTracks, SourcesThatCannotHoldTheTracksAreRefused) {
    const CueSheet sheet = parsed(kPregaps);
    // In the first case the file is 111786 samples long, just where track 3 starts, which would
    // leave that track empty. In the second it has 30000 samples, while track 2's pregap at 76
    // frames lies at about 32426.
    const struct {
        const char* name;
        std::vector<CueSource> sources;
        std::string message;
    } cases[] = {
        {"a track starting at the end", {{(3 * 75 + 37) * 32000 / 75, 32000}}, "past the end"},
        {"a pregap past the end", {{30000, 32000}}, "past the end"},
        {"no rate", {{200000, 0}}, "no usable length or rate"},
        {"a negative length", {{-1, 32000}}, "no usable length or rate"},
        {"too few files", {}, "names 1 files, 0 were given"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = cue::cueTrackSpans(sheet, c.sources, false);
        // An error comes with no spans, not even for the tracks that would fit.
        EXPECT_TRUE(result.spans.empty());
        EXPECT_NE(result.error.find(c.message), std::string::npos) << result.error;
    }
}

TEST(CueTracks, ATracksOwnTextsWinOverTheDiscs) {
    const CueSheet sheet = parsed(
        "PERFORMER \"Band\"\nTITLE \"Album\"\nSONGWRITER \"Writer\"\nREM DATE 1999\n"
        "REM GENRE Jazz\nCATALOG 123\nFILE a.wav WAVE\n"
        "TRACK 01 AUDIO\nTITLE \"One\"\nINDEX 01 00:00:00\n"
        "TRACK 02 AUDIO\nTITLE \"Two\"\nPERFORMER \"Guest\"\nSONGWRITER \"Other\"\n"
        "ISRC GBAYE0000002\nINDEX 01 00:01:00\n");
    // The track is given by its index from 0, while the tag counts from 1 and adds the total:
    // index 0 of two tracks gives "1/2".
    const auto first = cue::cueTrackTags(sheet, 0);
    EXPECT_EQ(first.song.title, "One");
    // Track 1 names no performer or songwriter, so the disc's stand in for them. The ISRC has no
    // value to fall back on and stays empty.
    EXPECT_EQ(first.song.artist, "Band");
    EXPECT_EQ(first.composer, "Writer");
    EXPECT_EQ(first.song.track, "1/2");
    EXPECT_EQ(first.isrc, "");
    const auto second = cue::cueTrackTags(sheet, 1);
    EXPECT_EQ(second.song.title, "Two");
    EXPECT_EQ(second.song.artist, "Guest");
    EXPECT_EQ(second.song.album, "Album");
    // The disc's performer remains the album artist even where the track's own performer has
    // become the artist.
    EXPECT_EQ(second.song.albumArtist, "Band");
    EXPECT_EQ(second.composer, "Other");
    EXPECT_EQ(second.song.date, "1999");
    EXPECT_EQ(second.song.genre, "Jazz");
    EXPECT_EQ(second.isrc, "GBAYE0000002");
    EXPECT_EQ(second.catalog, "123");
    EXPECT_EQ(second.song.track, "2/2");
}

}  // namespace
