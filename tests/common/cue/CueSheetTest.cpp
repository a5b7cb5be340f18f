/*
 * Tests the cue sheet parser on text alone, with no files or audio involved. Valid sheets are
 * checked for their decoded texts, file entries and index positions, the latter in frames of which
 * 75 make a second. Refused ones are checked for the reported line and a part of the message. The
 * last test runs into the limits on files and tracks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/cue/CueSheet.h"
#include "common/cue/CueTracks.h"
#include "common/tags/TextCodec.h"

namespace {

using namespace std::string_literals;
using cue::CueSheet;
using cue::CueSource;
using cue::CueSpan;
using cue::parseCueSheet;

// Parses a sheet that should be valid. A failure is recorded with its message and an empty sheet
// returned, since a gtest assertion cannot leave a function that returns a value. Callers
// therefore assert the number of tracks before they index them.
CueSheet parsed(const std::string& text, bool chinese = false) {
    auto parse = parseCueSheet(text, chinese);
    EXPECT_TRUE(parse.sheet) << parse.error << " at line " << parse.line;
    return parse.sheet ? std::move(*parse.sheet) : CueSheet{};
}

// The byte order mark is put in front by hand and has to agree with the byte order of the
// conversion: FE FF for big endian, FF FE for little endian.
std::string utf16(const std::string& utf8, bool bigEndian) {
    const auto body = tags::convertText(utf8, "UTF-8", bigEndian ? "UTF-16BE" : "UTF-16LE");
    return (bigEndian ? "\xFE\xFF" : "\xFF\xFE") + body.value();
}

const std::string kTwoTracks =
    "FILE \"disc.wav\" WAVE\n"
    "  TRACK 01 AUDIO\n    TITLE \"One\"\n    INDEX 01 00:00:00\n"
    "  TRACK 02 AUDIO\n    TITLE \"Two\"\n    INDEX 01 00:02:00\n";

TEST(CueSheet, EncodingsReadAsTheirTexts) {
    // The title mixes an accented letter with Chinese characters, so a wrong guess at the encoding
    // shows in it.
    const std::string utf8Sheet = "TITLE \"Caf\xC3\xA9 \xE4\xB8\xAD\xE6\x96\x87\"\n" + kTwoTracks;
    // The bytes D6 D0 CE C4 appear twice: with the Chinese flag they are two GBK characters,
    // without it four Latin-1 letters. The bytes alone do not decide, the flag does.
    const struct {
        const char* name;
        std::string bytes;
        bool chinese;
        std::string title;
    } cases[] = {
        {"UTF-8", utf8Sheet, false, "Caf\xC3\xA9 \xE4\xB8\xAD\xE6\x96\x87"},
        {"UTF-8 with BOM", "\xEF\xBB\xBF" + utf8Sheet, false,
         "Caf\xC3\xA9 \xE4\xB8\xAD\xE6\x96\x87"},
        {"UTF-16 LE", utf16(utf8Sheet, false), false, "Caf\xC3\xA9 \xE4\xB8\xAD\xE6\x96\x87"},
        {"UTF-16 BE", utf16(utf8Sheet, true), false, "Caf\xC3\xA9 \xE4\xB8\xAD\xE6\x96\x87"},
        {"GBK in a Chinese locale", "TITLE \"\xD6\xD0\xCE\xC4\"\n" + kTwoTracks, true,
         "\xE4\xB8\xAD\xE6\x96\x87"},
        {"the same bytes elsewhere are Latin-1", "TITLE \"\xD6\xD0\xCE\xC4\"\n" + kTwoTracks, false,
         "\xC3\x96\xC3\x90\xC3\x8E\xC3\x84"},
        {"Latin-1", "TITLE \"Caf\xE9\"\n" + kTwoTracks, false, "Caf\xC3\xA9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CueSheet sheet = parsed(c.bytes, c.chinese);
        EXPECT_EQ(sheet.texts.title, c.title);
        ASSERT_EQ(sheet.tracks.size(), 2u);
        EXPECT_EQ(sheet.tracks[1].texts.title, "Two");
        // 00:02:00 is 2 * 75 = 150 frames.
        EXPECT_EQ(sheet.tracks[1].start.frame, 150);
    }
}

// The sheet mixes upper and lower case, quoted and bare values, a leading blank line and CRLF
// endings. It also holds lines whose values are not checked here, such as FLAGS and CDTEXTFILE,
// which must not make the parser refuse it.
TEST(CueSheet, ReadsEveryTextWhateverTheSpelling) {
    const CueSheet sheet = parsed(
        "\r\nrem GENRE Rock\r\nREM DATE \"1999\"\r\nREM COMMENT \"ExactAudioCopy\"\r\n"
        "CATALOG 0123456789012\r\nPerformer The Band\r\nSONGWRITER \"Writer\"\r\n"
        "title \"Album\"\r\nCDTEXTFILE \"x.cdt\"\r\n\r\n"
        "file Some Name.flac WAVE\r\n track 1 audio\r\n  FLAGS DCP\r\n  ISRC GBAYE0000001\r\n"
        "  PERFORMER \"Guest\"\r\n  index 01 01:02:03\r\n"
        "  TRACK 02 AUDIO\r\n  SONGWRITER Other\r\n  INDEX 00 02:00:00\r\n  INDEX 01 02:02:00\r\n"
        "  INDEX 02 02:03:00\r\n");
    EXPECT_EQ(sheet.genre, "Rock");
    EXPECT_EQ(sheet.date, "1999");
    EXPECT_EQ(sheet.catalog, "0123456789012");
    EXPECT_EQ(sheet.texts.performer, "The Band");
    EXPECT_EQ(sheet.texts.songwriter, "Writer");
    EXPECT_EQ(sheet.texts.title, "Album");
    ASSERT_EQ(sheet.files.size(), 1u);
    // The bare name contains a space, so only the last word of the line is the type and all before
    // it is the name.
    EXPECT_EQ(sheet.files[0].name, "Some Name.flac");
    EXPECT_EQ(sheet.files[0].type, "WAVE");
    ASSERT_EQ(sheet.tracks.size(), 2u);
    EXPECT_EQ(sheet.tracks[0].isrc, "GBAYE0000001");
    EXPECT_EQ(sheet.tracks[0].texts.performer, "Guest");
    // 01:02:03 is 62 seconds and 3 frames, 4653 frames in all.
    EXPECT_EQ(sheet.tracks[0].start.frame, (60 + 2) * 75 + 3);
    EXPECT_FALSE(sheet.tracks[0].pregap);
    EXPECT_EQ(sheet.tracks[1].texts.songwriter, "Other");
    ASSERT_TRUE(sheet.tracks[1].pregap);
    // INDEX 00 gives the pregap at 9000 frames and INDEX 01 the start at 9150. The later INDEX 02
    // does not move the start.
    EXPECT_EQ(sheet.tracks[1].pregap->frame, 120 * 75);
    EXPECT_EQ(sheet.tracks[1].start.frame, 122 * 75);
}

TEST(CueSheet, MalformedSheetsAreRefusedWithTheirLine) {
    const std::string head = "FILE \"a.wav\" WAVE\nTRACK 01 AUDIO\n";
    const struct {
        std::string text;
        int line;
        std::string message;
    } cases[] = {
        {"TITLE \"x\"\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n", 2, "TRACK before any FILE"},
        {head + "TITLE \"x\"\nTRACK 02 AUDIO\nINDEX 01 00:01:00\n", 2, "track 1 has no INDEX 01"},
        {head + "INDEX 00 00:00:00\n", 2, "track 1 has no INDEX 01"},
        {head + "INDEX 01 00:05:00\nTRACK 02 AUDIO\nINDEX 01 00:04:00\n", 5, "not after"},
        {head + "INDEX 01 00:05:00\nTRACK 02 AUDIO\nINDEX 00 00:05:00\n", 5, "not after"},
        {head + "INDEX 01 00:00:75\n", 3, "not mm:ss:ff"},
        {head + "INDEX 01 00:60:00\n", 3, "not mm:ss:ff"},
        {head + "INDEX 01 00:00\n", 3, "not mm:ss:ff"},
        {head + "INDEX 01 -1:00:00\n", 3, "not mm:ss:ff"},
        {head + "INDEX 02 00:00:00\n", 3, "INDEX \"02\" out of order"},
        {head + "INDEX 01 00:00:00\nINDEX 00 00:01:00\n", 4, "INDEX \"00\" out of order"},
        {head + "INDEX 01 00:00:00\nTRACK 03 AUDIO\n", 4, "track number \"03\" out of order"},
        {"FILE \"a.wav\" WAVE\nTRACK 00 AUDIO\n", 2, "track number \"00\" out of order"},
        {"FILE \"a.wav\" WAVE\nINDEX 01 00:00:00\n", 2, "INDEX outside a TRACK"},
        {"FILE \"\" WAVE\n", 1, "FILE without a name"},
        {"FILE \"a.wav\" WAVE\n", 0, "no TRACK"},
        {head + "TITLE \"a\0b\"\nINDEX 01 00:00:00\n"s, 0, "NUL"},
        {"\xFF\xFE"
         "F",
         0, "UTF-16"},
        {std::string(cue::kCueMaxBytes + 1, ' '), 0, "larger than"},
    };
    for (const auto& c : cases) {
        // Cut short because one case is longer than the parser's size limit and would flood the
        // trace.
        SCOPED_TRACE(c.text.substr(0, 200));
        const auto parse = parseCueSheet(c.text, false);
        EXPECT_FALSE(parse.sheet);
        EXPECT_EQ(parse.line, c.line);
        EXPECT_NE(parse.error.find(c.message), std::string::npos) << parse.error;
    }
}

TEST(CueSheet, FileLinesAndTracksAreBounded) {
    std::string files;
    // The <= writes one FILE line more than the limit, and that last line is the one to be
    // reported.
    for (std::size_t i = 0; i <= cue::kCueMaxFiles; ++i) {
        files += "FILE a.wav WAVE\n";
    }
    const auto tooManyFiles = parseCueSheet(files, false);
    EXPECT_EQ(tooManyFiles.line, static_cast<int>(cue::kCueMaxFiles) + 1);
    std::string tracks = "FILE a.wav WAVE\n";
    for (int i = 1; i <= 100; ++i) {
        tracks +=
            "TRACK " + std::to_string(i) + " AUDIO\nINDEX 01 " + std::to_string(i) + ":00:00\n";
    }
    const auto tooManyTracks = parseCueSheet(tracks, false);
    EXPECT_FALSE(tooManyTracks.sheet);
    EXPECT_EQ(tooManyTracks.line, 2 * 100);
}
}  // namespace
