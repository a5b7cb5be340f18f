/*
 * encodeWavToMp3 is called directly and its MP3 is judged from three sides: the frame layout that
 * ffprobe reports, the sound that ffmpeg decodes, and a byte comparison with the lame tool. The
 * remaining tests make it fail through bad input, an impossible output path or a write error half
 * way. They expect an exception that names the file, and those for bad input and the write error
 * also expect a folder that holds just the WAV.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <tuple>
#include <vector>

#include "components/wav2mp3/WavToMp3.h"
#include "platform/fs/StagedFile.h"
#include "platform/media/MediaError.h"
#include "platform/media/WavFile.h"
#include "tests/components/wav2mp3/Mp3Peer.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/TempDir.h"

namespace wav2mp3 {
namespace {

using platform::media::MediaError;
using test::namesIn;
using ::testing::HasSubstr;
using testsupport::TempDir;

// Keeps every reported fraction in order, so a test can check the first, the last and that none
// goes backwards.
class RecordedProgress : public platform::ProgressListener {
  public:
    void progress(double fraction) override { fractions.push_back(fraction); }
    std::vector<double> fractions;
};

struct FormatCase {
    const char* name;
    int sampleRate;
    int channels;
    const char* codec;
    // False when MP3 has no such sample rate. The encoder must then resample, and the rate is not
    // compared with the WAV's.
    bool mpegRate;
};

class Mp3FromWav : public ::testing::TestWithParam<FormatCase> {};

// What the clip maker relies on: every frame 48 kbit/s from byte 0 to the end of the file,
// channels and sample rate as in the WAV, the sound itself intact.
TEST_P(Mp3FromWav, IsConstant48kbitFromTheFirstByteWithTheWavsSound) {
    const auto& c = GetParam();
    constexpr double kSeconds = 1.5;
    TempDir dir;
    const auto wav = dir / "clip.wav";
    const auto mp3 = dir / "clip.mp3";
    test::makeToneWav(wav, c.sampleRate, c.channels, c.codec, kSeconds);
    RecordedProgress progress;

    const Mp3Written written = encodeWavToMp3(wav, mp3, progress);

    const auto fileBytes = std::filesystem::file_size(mp3);
    // The length may be off by one sample at most.
    EXPECT_NEAR(written.seconds, kSeconds, 1.0 / c.sampleRate);
    EXPECT_EQ(written.kbitPerSecond, 48);
    EXPECT_EQ(written.bytes, fileBytes);
    ASSERT_FALSE(progress.fractions.empty());
    EXPECT_EQ(progress.fractions.front(), 0.0);
    EXPECT_EQ(progress.fractions.back(), 1.0);
    EXPECT_TRUE(std::is_sorted(progress.fractions.begin(), progress.fractions.end()));

    const auto bytes = testsupport::readFileBytes(mp3);
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes[0], 0xFF) << "starts with a tag, not a frame";
    // With the first byte this completes the eleven set bits that open an MPEG audio frame; an ID3
    // tag would begin with the letters "ID3".
    EXPECT_EQ(bytes[1] & 0xE0, 0xE0);

    const test::Mp3Probe probe = test::probeMp3(mp3);
    EXPECT_EQ(probe.codec, "mp3");
    EXPECT_EQ(probe.bitRate, 48000);
    EXPECT_EQ(probe.channels, c.channels);
    if (c.mpegRate) {
        EXPECT_EQ(probe.sampleRate, c.sampleRate);
    }
    // Layer III frames hold 1152 samples in MPEG-1 (32 kHz and up), 576 below; a 48 kbit/s
    // frame is 6000 bytes/s times that duration, one byte more when padded.
    ASSERT_GT(probe.sampleRate, 0);
    const auto samplesPerFrame = probe.sampleRate >= 32000 ? 1152u : 576u;
    // The division rounds down. At 11025 Hz it is 6000 * 576 / 11025 = 313, so frames of 313 or
    // 314 bytes pass; at 44100 Hz it is 6000 * 1152 / 44100 = 156.
    const auto frameBytes = 6000u * samplesPerFrame / static_cast<unsigned>(probe.sampleRate);
    ASSERT_FALSE(probe.framePositions.empty());
    ASSERT_EQ(probe.framePositions.size(), probe.frameSizes.size());
    std::uint64_t expectedPosition = 0;
    for (std::size_t i = 0; i < probe.frameSizes.size(); ++i) {
        // Each frame must start where the one before it ended, so a gap or foreign bytes between
        // frames fail at the first frame they shift.
        ASSERT_EQ(probe.framePositions[i], expectedPosition) << "frame " << i;
        ASSERT_THAT(probe.frameSizes[i], ::testing::AnyOf(frameBytes, frameBytes + 1))
            << "frame " << i;
        expectedPosition += probe.frameSizes[i];
    }
    EXPECT_EQ(expectedPosition, fileBytes) << "bytes after the last frame (an ID3 tag?)";
    // 6000 bytes a second, plus the encoder's delay and the padding of the last frame.
    EXPECT_GE(fileBytes, 6000 * kSeconds);
    // At 11025 Hz, 1.5 seconds allow from 9000 to 9000 + 4 * 313 = 10252 bytes.
    EXPECT_LE(fileBytes, 6000 * kSeconds + 4 * frameBytes);

    const auto before = test::channelSounds(wav);
    const auto after = test::channelSounds(test::decodeMp3(mp3));
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t channel = 0; channel < before.size(); ++channel) {
        // A ratio suits both channels although their loudness differs. Swapped channels would miss
        // it and would also lose their tone share.
        EXPECT_NEAR(after[channel].energyPerSecond / before[channel].energyPerSecond, 1.0, 0.2)
            << "channel " << channel;
        // Less than the original: the decoder's delay adds silence.
        EXPECT_GT(after[channel].toneShare, 0.8) << "channel " << channel;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Formats, Mp3FromWav,
    ::testing::Values(FormatCase{"clip_11025_stereo", 11025, 2, "pcm_s16le", true},
                      FormatCase{"clip_11025_mono", 11025, 1, "pcm_s16le", true},
                      FormatCase{"u8_11025_stereo", 11025, 2, "pcm_u8", true},
                      FormatCase{"s16_22050_stereo", 22050, 2, "pcm_s16le", true},
                      FormatCase{"s16_44100_mono", 44100, 1, "pcm_s16le", true},
                      FormatCase{"s16_8000_mono", 8000, 1, "pcm_s16le", true},
                      FormatCase{"s16_44000_stereo_resampled", 44000, 2, "pcm_s16le", false}),
    [](const ::testing::TestParamInfo<FormatCase>& row) { return std::string(row.param.name); });

// The clip's MP3 is what the lame tool makes at quality 5 without its Info frame: the quality
// songs get, and the Info frame, would move the clip's byte offsets.
TEST(Mp3ForClips, FramesAreTheLameToolsAtQualityFiveWithNoInfoFrame) {
    TempDir dir;
    // The clip keeps the WAV's rate, which the tool would lower at 48 kbit/s.
    for (const auto& [rate, kHz, channels] :
         {std::tuple{11025, "11.025", 2}, {22050, "22.05", 1}, {44100, "44.1", 2}}) {
        const std::string name = std::to_string(rate) + "-" + std::to_string(channels);
        SCOPED_TRACE(name);
        const auto wav = dir / (name + ".wav");
        test::makeToneWav(wav, rate, channels, "pcm_s16le", 2);
        RecordedProgress progress;
        encodeWavToMp3(wav, dir / (name + ".mp3"), progress);
        // -t leaves out the Info frame, and --resample takes the rate in kHz, which is why each
        // case carries it as text too.
        ASSERT_TRUE(test::encodeWithLame(wav, dir / (name + ".lame.mp3"),
                                         {"-b", "48", "-q", "5", "-t", "--resample", kHz}));
        // The comparison is byte for byte, so a different setting that changes a single frame is
        // enough to fail.
        EXPECT_EQ(testsupport::readFileBytes(dir / (name + ".mp3")),
                  testsupport::readFileBytes(dir / (name + ".lame.mp3")));
    }
}

struct RefusedCase {
    const char* name;
    // A plain function pointer, so the lambdas given below must not capture anything.
    void (*make)(const std::filesystem::path& wav);
    const char* message;
};

// Zero bytes are silence in 16-bit samples only; in 8-bit ones silence is 128. A dataBytes of 0
// gives a WAV with a header and no samples.
void writeSilentWav(const std::filesystem::path& wav, platform::media::PcmFormat format,
                    std::size_t dataBytes) {
    platform::media::WavWriter writer(wav, format);
    writer.write(std::vector<std::uint8_t>(dataBytes, 0));
    writer.finish();
}

class RefusedWav : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedWav, FailsWithASentenceAndLeavesNothingBehind) {
    TempDir dir;
    const auto wav = dir / "in.wav";
    GetParam().make(wav);
    RecordedProgress progress;
    try {
        encodeWavToMp3(wav, dir / "in.mp3", progress);
        // Reached only if nothing was thrown. An exception of another type is not caught here and
        // fails the test as well.
        FAIL() << "encoded " << GetParam().name;
    } catch (const MediaError& e) {
        EXPECT_THAT(e.what(), HasSubstr("'" + wav.string() + "'"));
        EXPECT_THAT(e.what(), HasSubstr(GetParam().message));
    }
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"in.wav"});
}

INSTANTIATE_TEST_SUITE_P(Inputs, RefusedWav,
                         ::testing::Values(RefusedCase{"not_a_wav",
                                                       [](const std::filesystem::path& wav) {
                                                           // 200 bytes are longer than a usual 44-byte WAV
                                                           // header, so the content is at fault and not the
                                                           // length.
                                                           testsupport::writeFileBytes(
                                                               wav,
                                                               std::vector<std::uint8_t>(200, 'x'));
                                                       },
                                                       "is not a PCM WAVE file"},
                                           RefusedCase{"no_sound",
                                                       [](const std::filesystem::path& wav) {
                                                           writeSilentWav(wav, {11025, 2, 16}, 0);
                                                       },
                                                       "holds no sound"},
                                           RefusedCase{"rate_lame_refuses",
                                                       [](const std::filesystem::path& wav) {
                                                           // 2000 bytes are 1000 samples, ten seconds at 100
                                                           // Hz, so the rate is refused and not an empty sound.
                                                           writeSilentWav(wav, {100, 1, 16}, 2000);
                                                       },
                                                       "LAME cannot encode 100 Hz mono"}),
                         [](const ::testing::TestParamInfo<RefusedCase>& row) {
                             return std::string(row.param.name);
                         });

TEST(Mp3Output, FolderThatTakesNoFileIsACannotWriteSentence) {
    TempDir dir;
    const auto wav = dir / "clip.wav";
    test::makeToneWav(wav, 11025, 2, "pcm_s16le", 0.2);
    // A regular file stands where the path needs a folder. This fails for root too, unlike a
    // folder without write permission.
    testsupport::writeFileBytes(dir / "plain", {1});
    const auto mp3 = dir / "plain" / "clip.mp3";
    RecordedProgress progress;
    try {
        encodeWavToMp3(wav, mp3, progress);
        FAIL() << "wrote under a regular file";
    } catch (const platform::FileError& e) {
        EXPECT_THAT(e.what(), HasSubstr("cannot write '" + mp3.string() + "'"));
        EXPECT_THAT(e.what(), HasSubstr("Not a directory"));
    }
}

// Makes writes past `bytes` fail with EFBIG instead of killing the process.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        // SIGXFSZ ends the process by default; once it is ignored, the write returns an error
        // instead.
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limited = previous_;
        // Only the soft limit is lowered. The hard limit stays, so the destructor may raise the
        // soft one again without privileges.
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        // The limit goes first, so the signal stays ignored for as long as the limit holds.
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    // A copy would restore the limit and the handler a second time, perhaps while another limit is
    // in force.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

TEST(Mp3Output, WriteErrorPartWayLeavesNeitherMp3NorTemporaryFile) {
    TempDir dir;
    const auto wav = dir / "clip.wav";
    test::makeToneWav(wav, 11025, 2, "pcm_s16le", 3);
    RecordedProgress progress;
    try {
        // The limit starts after the WAV of about 132000 bytes is written and ends when the
        // exception leaves the try block, so the checks run without it. Three seconds would need
        // about 18000 bytes of MP3, so 4000 is passed part way.
        const FileSizeLimit limit(4000);
        encodeWavToMp3(wav, dir / "clip.mp3", progress);
        FAIL() << "wrote past the file size limit";
    } catch (const platform::FileError& e) {
        EXPECT_THAT(e.what(), HasSubstr("cannot write '" + (dir / "clip.mp3").string() + "'"));
        EXPECT_THAT(e.what(), HasSubstr("File too large"));
    }
    // More than the opening report must have come, which shows that encoding was under way when
    // the write failed.
    EXPECT_GT(progress.fractions.size(), 1u) << "failed before writing anything";
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"clip.wav"});
}

}  // namespace
}  // namespace wav2mp3
