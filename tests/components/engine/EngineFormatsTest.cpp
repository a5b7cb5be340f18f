/*
 * Converts a few short sounds to target types 2 to 6 and reads the results back to see what was
 * really written: container, codec, rate, channels, length, bit rate, tags. Each test describes a
 * job with makeJob, hands it to runJob, which must return 0, and then probes the target file. The
 * source folder is made once for the suite, while each test gets its own output folder and so can
 * count what it left there. The last test looks at the progress reports instead of the file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "qajtools/core/Mp3BitrateCheck.h"
#include "sonoxa/settings/OutputFormats.h"
#include "tests/components/engine/EngineHarness.h"
#include "tests/support/AudioProbe.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestMedia.h"

namespace xevo::test {
namespace {

constexpr double kSourceSeconds = 3;

// One 3-second stereo tone for every case.
class EngineFormats : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        folder_ = new testsupport::TempDir;
        testsupport::copyOfTestMedia("sine440-3s-stereo-192k.mp3", folder_->path(),
                                     source().filename().string());
    }
    static void TearDownTestSuite() {
        delete folder_;
        folder_ = nullptr;
    }
    // The space in the name is deliberate input: every job on this source also carries such a path
    // through the engine. Valid only between suite set-up and tear-down, as it dereferences
    // folder_.
    static std::filesystem::path source() { return *folder_ / "tone source.mp3"; }

    // GoogleTest builds a new fixture object for each test, so this folder starts empty every
    // time; the static folder_ is shared.
    testsupport::TempDir out_;
    static testsupport::TempDir* folder_;
};
testsupport::TempDir* EngineFormats::folder_ = nullptr;

struct FormatCase {
    int targetType;
    int sampleRate;
    int channels;
    int bits;
    int bitRate;  // asked for
    const char* container;
    const char* codec;
    int expectedRate;
    // In bits per second for all channels together. For type 6 the request counts per channel, so
    // 100 with two channels is expected as 200000; for types 2, 4 and 5 a request of 128 means
    // 128000 in total, unless the format's own limit is lower.
    long expectedBitRate;  // 0: not checked (PCM)
};

TEST_F(EngineFormats, EveryTargetReadsBackInItsFormat) {
    const FormatCase cases[] = {
        {2, 44100, 2, 16, 128, "mp3", "mp3", 44100, 128000},
        {2, 48000, 1, 16, 160, "mp3", "mp3", 48000, 160000},
        // MPEG 2.5 audio, the only kind at 11025 Hz, goes up to 64 kbit/s.
        {2, 11025, 2, 16, 128, "mp3", "mp3", 11025, 64000},
        {2, 22050, 1, 16, 160, "mp3", "mp3", 22050, 160000},
        {3, 44100, 2, 16, 128, "wav", "pcm_s16le", 44100, 0},
        {3, 11025, 1, 8, 128, "wav", "pcm_u8", 11025, 0},
        {3, 22050, 2, 8, 128, "wav", "pcm_u8", 22050, 0},
        {4, 44100, 2, 16, 128, "asf", "wmav2", 44100, 128000},
        {4, 11025, 1, 8, 128, "asf", "wmav2", 11025, 128000},
        {5, 48000, 2, 16, 128, "rm", "ac3", 48000, 128000},
        {5, 44100, 1, 8, 128, "rm", "ac3", 44100, 128000},
        // AC-3 has no 22050 or 11025 Hz: the nearest rate it has.
        {5, 22050, 2, 16, 128, "rm", "ac3", 32000, 128000},
        {5, 11025, 1, 16, 128, "rm", "ac3", 32000, 128000},
        {6, 44100, 2, 16, 100, "aac", "aac", 44100, 200000},
        {6, 48000, 2, 16, 75, "aac", "aac", 48000, 150000},
    };
    // Indexed by target type, so the two empty strings only hold the places of types 0 and 1,
    // which no case uses.
    const char* extensions[] = {"", "", "mp3", "wav", "wma", "ra", "dac"};
    int index = 0;
    for (const auto& c : cases) {
        // The running number keeps names apart ("song 0.mp3", "song 1.mp3"); without it a later
        // case would replace an earlier file and the count at the end would not match.
        const auto target =
            out_ / ("song " + std::to_string(index++) + "." + extensions[c.targetType]);
        SCOPED_TRACE(target.filename().string());
        ASSERT_EQ(runJob(makeJob(source(), target, c.targetType, c.sampleRate, c.channels, c.bits,
                                 c.bitRate)),
                  0);
        const auto probe = testsupport::probeAudio(target);
        ASSERT_TRUE(probe.opened);
        EXPECT_EQ(probe.container, c.container);
        EXPECT_EQ(probe.codec, c.codec);
        EXPECT_EQ(probe.sampleRate, c.expectedRate);
        EXPECT_EQ(probe.channels, c.channels);
        EXPECT_NEAR(probe.durationSeconds, kSourceSeconds, 0.15);
        // The 15 percent margin lets 128000 pass from 108800 to 147200.
        if (c.expectedBitRate != 0) {
            // Encoders round to their frame sizes; the container figure includes its framing.
            EXPECT_NEAR(static_cast<double>(probe.bitRate), static_cast<double>(c.expectedBitRate),
                        0.15 * static_cast<double>(c.expectedBitRate));
        }
    }
    // The 15 cases must leave exactly 15 files; filesIn counts hidden ones too, so a leftover
    // under a hidden name shows up.
    EXPECT_EQ(filesIn(out_.path()).size(), std::size(cases)) << "no temporary file is left";
}

// FFmpeg's AAC encoder stops near these stereo bit rates (white noise, the hardest sound), so
// the "140k per channel" entries give what the "116k" ones give at 44.1 kHz.
long aacStereoCeiling(int sampleRate) {
    return sampleRate == 48000 ? 243000 : 226000;
}

TEST_F(EngineFormats, EveryDacEntryGivesWhatItAsksUpToTheEncodersCeiling) {
    const auto noise = testsupport::testMedia("white-3s-48000-stereo.wav");
    const auto entries = sonoxa::formatTable(sonoxa::TargetType::Dac);
    // Pins the table's length, so that an added or dropped entry is noticed here.
    ASSERT_EQ(entries.size(), 8U);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(entries[i]);
        const auto f = sonoxa::parseFormat(sonoxa::TargetType::Dac, entries[i]);
        const auto target = out_ / ("entry " + std::to_string(i) + ".dac");
        ASSERT_EQ(
            runJob(makeJob(noise, target, 6, f.sampleRate, f.channels, f.bitsPerSample, f.bitRate)),
            0);
        const auto probe = testsupport::probeAudio(target);
        // Must stop the test on failure, because the duration is the divisor below.
        ASSERT_GT(probe.durationSeconds, 2.9);
        // The average over the whole file, framing included: 75000 bytes in 3 seconds are 8 *
        // 75000 / 3 = 200000 bit/s.
        const double given =
            8.0 * static_cast<double>(std::filesystem::file_size(target)) / probe.durationSeconds;
        // A stereo entry of 100 asks for 200000 and keeps it; 140 asks for 280000 and is held to
        // 226000 at 44.1 kHz. The factor 1000L makes the product a long, since std::min needs one
        // type on both sides.
        const double expected = static_cast<double>(
            std::min(1000L * f.bitRate * f.channels, aacStereoCeiling(f.sampleRate)));
        EXPECT_NEAR(given, expected, 0.06 * expected);
    }
}

TEST_F(EngineFormats, Mp3StartsWithAFrameAndPassesTheHeaderCheck) {
    for (const int rate : {48000, 44100, 32000, 24000, 22050, 11025}) {
        SCOPED_TRACE(rate);
        const auto target = out_ / "song.mp3";
        ASSERT_EQ(runJob(makeJob(source(), target, 2, rate, 2, 16, 160)), 0);
        const auto bytes = testsupport::readFileBytes(target);
        ASSERT_GE(bytes.size(), 2u);
        // An MPEG frame opens with eleven set bits: 0xFF and the top three bits of the next byte.
        // An ID3 tag in front would fail here.
        EXPECT_EQ(bytes[0], 0xFF);
        EXPECT_EQ(bytes[1] & 0xE0, 0xE0);
        const auto check = qaj::CheckMp3Bitrate(target);
        EXPECT_EQ(check.error, qaj::Mp3CheckError::None);
        EXPECT_EQ(check.bitrate, rate == 11025 ? 64 : 160);
    }
}

TEST_F(EngineFormats, WmaAndRaCarryTheTagsOfTheTagText) {
    struct TagCase {
        int targetType;
        const char* extension;
        std::string tagText;
        std::map<std::string, std::string> expected;  // absent keys must be absent
    };
    // Kept apart from the text around it because a hex escape takes in all hex digits that follow:
    // "\x01Artist" in one literal would swallow the A.
    const std::string sep = "\x01";
    // The title is the second field for type 4 and the third for type 5; the fields before it must
    // not turn up as tags.
    const TagCase cases[] = {
        {4,
         "wma",
         "Profile" + sep + "Title" + sep + "Artist" + sep + "(c) 2024" + sep + "Live",
         {{"title", "Title"},
          {"artist", "Artist"},
          {"copyright", "(c) 2024"},
          {"comment", "Live"}}},
        // A single space is an empty field.
        {4, "wma", " " + sep + " " + sep + "Artist", {{"artist", "Artist"}}},
        {5,
         "ra",
         "3" + sep + "1" + sep + "Title" + sep + "Artist" + sep + "(c)" + sep + "Note",
         {{"title", "Title"}, {"author", "Artist"}, {"copyright", "(c)"}, {"comment", "Note"}}},
        {5, "ra", "3" + sep + "1" + sep + "Title" + sep + " ", {{"title", "Title"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tagText);
        const auto target = out_ / (std::string("tagged.") + c.extension);
        ASSERT_EQ(runJob(makeJob(source(), target, c.targetType, 44100, 2, 16, 128, c.tagText)), 0);
        auto tags = testsupport::probeAudio(target).tags;
        // The encoder's own name is dropped so that the maps can be compared whole, which also
        // catches tags nobody asked for.
        tags.erase("encoder");
        EXPECT_EQ(tags, c.expected);
    }
}

TEST_F(EngineFormats, ProgressRisesWithinTwoToNinetyNineForTheSource) {
    const ReportLog log;
    ASSERT_EQ(runJob(makeJob(source(), out_ / "song.wav", 3, 44100, 2, 16, 128)), 0);
    const auto progress = log.progress();
    ASSERT_GE(progress.size(), 3u);
    // One below the first expected report, so that 2 passes the strict comparison and a repeated
    // percentage fails.
    int last = 1;
    for (const auto& report : progress) {
        EXPECT_EQ(report.source, source().string());
        EXPECT_GT(report.percent, last);
        EXPECT_LE(report.percent, 99);
        last = report.percent;
    }
    EXPECT_EQ(progress.front().percent, 2);
    EXPECT_GE(last, 90);
    EXPECT_TRUE(log.failures().empty());
}

}  // namespace
}  // namespace xevo::test
