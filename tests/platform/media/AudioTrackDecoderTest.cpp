/*
 * Decodes short media files to PCM and measures the result: length, pitch per channel, level,
 * exact bytes, and the errors for unusable input. Most tests go through one helper that drains a
 * decoder into a byte buffer and notes its times; small readers then turn those bytes into signed
 * samples. Pitch is found by counting upward swings, which works for any rate and sample width
 * used here. Damaged and joined files are built in temporary folders from copies of the shared
 * fixtures, so the fixtures themselves stay unchanged.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/media/AudioTrackDecoder.h"
#include "platform/media/MediaError.h"
#include "tests/platform/media/QuotedFile.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestMedia.h"

namespace platform::media {
namespace {

// A second of tone in several containers and codecs, from the shared test media.
std::string fixture(const std::string& name) {
    return testsupport::testMedia(name).string();
}

struct Decoded {
    std::vector<std::uint8_t> bytes;
    double decodedSeconds = 0.0;
    double durationSeconds = 0.0;
    bool chunksHoldWholeFrames = true;
};

// An empty chunk marks the end. The duration is read before the first chunk and the decoded time
// after the last, so the two can be checked separately.
Decoded decodeAll(const std::string& file, PcmFormat format) {
    AudioTrackDecoder decoder(file, format);
    Decoded result;
    result.durationSeconds = decoder.durationSeconds();
    for (auto chunk = decoder.next(); !chunk.empty(); chunk = decoder.next()) {
        // One chunk that splits a frame leaves the flag false for good, whatever follows.
        result.chunksHoldWholeFrames &=
            chunk.size() % static_cast<std::size_t>(format.bytesPerFrame()) == 0;
        result.bytes.insert(result.bytes.end(), chunk.begin(), chunk.end());
    }
    EXPECT_TRUE(decoder.next().empty()) << "the end stays the end";
    result.decodedSeconds = decoder.decodedSeconds();
    return result;
}

// Sample `frame` of `channel`, as a signed value around zero.
int sampleAt(const Decoded& pcm, PcmFormat format, std::size_t frame, int channel) {
    // Channels are interleaved. In 16-bit stereo a frame has 4 bytes, so frame 10 of channel 1
    // starts at 10 * 4 + 2 = 42.
    const std::size_t at = frame * static_cast<std::size_t>(format.bytesPerFrame()) +
                           static_cast<std::size_t>(channel * format.bitsPerSample / 8);
    if (format.bitsPerSample == 8) {
        // Eight-bit samples are unsigned with silence at 128, so byte 0 becomes -128 and byte 255
        // becomes 127.
        return pcm.bytes[at] - 128;
    }
    // The low byte comes first. The cast brings the sign back: bytes ff ff combine to 65535, which
    // becomes -1.
    return static_cast<std::int16_t>(pcm.bytes[at] | (pcm.bytes[at + 1] << 8));
}

// Upward swings through zero; the margin keeps codec noise in the silent padding from counting.
int risingZeroCrossings(const Decoded& pcm, PcmFormat format, int channel) {
    // The same relative margin at both widths: 3 steps of 8 bits are 768 steps of 16 bits.
    const int margin = format.bitsPerSample == 8 ? 3 : 3 * 256;
    const std::size_t frames = pcm.bytes.size() / static_cast<std::size_t>(format.bytesPerFrame());
    int crossings = 0;
    // A swing counts only after the signal has been below -margin, so jitter around zero adds
    // nothing. A tone that opens with a rise is not counted for that first one, so a second of 440
    // Hz may give 439.
    bool below = false;
    for (std::size_t i = 0; i < frames; ++i) {
        const int value = sampleAt(pcm, format, i, channel);
        if (value < -margin) {
            below = true;
        } else if (value > margin && below) {
            below = false;
            ++crossings;
        }
    }
    return crossings;
}

struct ToneCase {
    const char* file;
    PcmFormat format;
    // Needs at least format.channels entries, as the test indexes it by channel.
    std::vector<int> hzPerChannel;  // the pitch each output channel must carry
    double slackSeconds;            // lossy codecs pad: MP2 frames hold 1152 samples
};

class AudioTrackDecoderToneTest : public ::testing::TestWithParam<ToneCase> {};

TEST_P(AudioTrackDecoderToneTest, DeliversTheWholeToneInTheAskedFormat) {
    const ToneCase& c = GetParam();
    const Decoded pcm = decodeAll(fixture(c.file), c.format);

    const double frames =
        static_cast<double>(pcm.bytes.size()) / static_cast<double>(c.format.bytesPerFrame());
    // Without slack the count may be off by one frame. With 0.03 at 44100 Hz it may be off by
    // 1324, a little more than one 1152-sample codec frame, which lasts 0.024 s at 48 kHz.
    EXPECT_NEAR(frames, c.format.sampleRate, c.format.sampleRate * c.slackSeconds + 1.0)
        << "one second of tone";
    EXPECT_DOUBLE_EQ(pcm.decodedSeconds, frames / c.format.sampleRate);
    EXPECT_NEAR(pcm.durationSeconds, 1.0, 0.05);
    EXPECT_TRUE(pcm.chunksHoldWholeFrames);

    for (int channel = 0; channel < c.format.channels; ++channel) {
        const int hz = c.hzPerChannel[static_cast<std::size_t>(channel)];
        // Two percent of 440 is 8.8 swings, far less than the distance to 660, so swapped or mixed
        // channels fail.
        EXPECT_NEAR(risingZeroCrossings(pcm, c.format, channel), hz, hz * 0.02)
            << "channel " << channel;
    }
    if (c.format.bitsPerSample == 8) {
        long long sum = 0;
        for (const std::uint8_t byte : pcm.bytes) {
            sum += byte;
        }
        // A tone lies as much above its centre as below, so the mean of all bytes shows the zero
        // level; an offset of more than one step fails.
        EXPECT_NEAR(static_cast<double>(sum) / static_cast<double>(pcm.bytes.size()), 128.0, 1.0)
            << "unsigned, centred at 128";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Formats, AudioTrackDecoderToneTest,
    ::testing::Values(ToneCase{"sine440-1s.wav", {44100, 2, 16}, {440, 440}, 0.0},
                      ToneCase{"sine440-1s.wav", {22050, 1, 8}, {440}, 0.0},
                      ToneCase{"sine440-1s.wav", {8000, 1, 16}, {440}, 0.0},
                      ToneCase{"sine440-1s.wav", {48000, 2, 8}, {440, 440}, 0.0},
                      ToneCase{"sine440-1s-48k-stereo.mp3", {44100, 1, 16}, {440}, 0.03},
                      ToneCase{"sine440-1s-48k-stereo.mp3", {11025, 2, 8}, {440, 440}, 0.03},
                      ToneCase{"sine440-660-1s.wav", {44100, 2, 16}, {440, 660}, 0.0},
                      ToneCase{"sine440-660-1s.wav", {32000, 2, 8}, {440, 660}, 0.0},
                      ToneCase{"testsrc-sine440-1s.mpg", {48000, 2, 16}, {440, 440}, 0.03},
                      ToneCase{"testsrc-sine440-1s.mpg", {22050, 1, 8}, {440}, 0.03}));

struct DamageCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table must not capture anything.
    void (*damage)(std::vector<std::uint8_t>& bytes);
    double minSeconds;
    double maxSeconds;
};

class AudioTrackDecoderDamageTest : public ::testing::TestWithParam<DamageCase> {};

TEST_P(AudioTrackDecoderDamageTest, DecodesWhatIsIntact) {
    const DamageCase& c = GetParam();
    auto bytes = testsupport::readFileBytes(fixture("sine440-2s-128k.mp2"));
    ASSERT_GT(bytes.size(), 1000u);
    c.damage(bytes);
    const testsupport::TempDir dir;
    const std::string damaged = (dir / "damaged.mp2").string();
    testsupport::writeFileBytes(damaged, bytes);

    // Broken input must not throw here: the decoder has to deliver the sound that is left, and the
    // bounds say how much.
    const Decoded pcm = decodeAll(damaged, {44100, 1, 16});
    EXPECT_GE(pcm.decodedSeconds, c.minSeconds);
    EXPECT_LE(pcm.decodedSeconds, c.maxSeconds);
}

INSTANTIATE_TEST_SUITE_P(
    Damage, AudioTrackDecoderDamageTest,
    ::testing::Values(DamageCase{"truncated",
                                 [](std::vector<std::uint8_t>& b) { b.resize(b.size() / 2); }, 0.9,
                                 1.1},
                      DamageCase{"garbled",
                                 [](std::vector<std::uint8_t>& b) {
                                     // Overwrites 700 bytes from the middle on and keeps the
                                     // length, so the decoder has to find its way back to good
                                     // frames after them.
                                     for (std::size_t i = b.size() / 2; i < b.size() / 2 + 700;
                                          ++i) {
                                         // The pattern depends on the position alone, so every run
                                         // has the same damage. For i = 1000 the product shifts
                                         // down to 989875, whose low byte is 179.
                                         b[i] = static_cast<std::uint8_t>(i * 7919u >> 3);
                                     }
                                 },
                                 1.7, 2.1}),
    [](const auto& p) { return std::string(p.param.name); });

// MP3 frames may change rate and channels midway, as two files glued together do.
TEST(AudioTrackDecoderTest, FollowsAFormatChangeMidStream) {
    auto glued = testsupport::readFileBytes(fixture("sine440-0.5s-44100-mono-noinfo.mp3"));
    const auto stereo = testsupport::readFileBytes(fixture("sine440-0.5s-22050-stereo-noinfo.mp3"));
    glued.insert(glued.end(), stereo.begin(), stereo.end());
    const testsupport::TempDir dir;
    const std::string file = (dir / "glued.mp3").string();
    testsupport::writeFileBytes(file, glued);

    // A rate that neither half has, so both must be resampled, each from its own rate.
    const PcmFormat format{32000, 2, 16};
    const Decoded pcm = decodeAll(file, format);
    // Each half brings its encoder's padding of silence along.
    EXPECT_GE(pcm.decodedSeconds, 1.0);
    // If the second half were still taken as 44100 Hz, its 0.5 s would shrink to 0.25 s and the
    // total would miss the lower bound of 1.0.
    EXPECT_LE(pcm.decodedSeconds, 1.15);
    for (int channel = 0; channel < 2; ++channel) {
        EXPECT_NEAR(risingZeroCrossings(pcm, format, channel), 440, 440 * 0.05)
            << "channel " << channel;
    }
}

// 16-bit sound at its own rate and channels comes through untouched.
TEST(AudioTrackDecoderTest, SixteenBitSoundInItsOwnFormatPassesBitForBit) {
    const std::string file = fixture("sine440-660-1s.wav");
    const auto wav = testsupport::readFileBytes(file);
    const Decoded pcm = decodeAll(file, {44100, 2, 16});
    // The comparison below steps back from the end of the file by the decoded size, which must not
    // reach past its start. It relies on the samples being the last thing in the file.
    ASSERT_GE(wav.size(), pcm.bytes.size());
    ASSERT_EQ(pcm.bytes.size(), 44100u * 4);
    EXPECT_TRUE(std::equal(pcm.bytes.begin(), pcm.bytes.end(),
                           wav.end() - static_cast<long>(pcm.bytes.size())));
}

// A 24-bit tone of 0.4 of a 16-bit step. Plain reduction gives silence (rounding) or a square
// wave of -1 and 0 (truncation); dither spreads it over a few steps and keeps it linear: the
// tone comes through at its own height under the noise, as a mastering tool's reduction does.
TEST(AudioTrackDecoderTest, DeeperSamplesAreDitheredDownToSixteenBits) {
    const std::string file = fixture("faint1000-48k-24bit.flac");
    const Decoded pcm = decodeAll(file, {48000, 1, 16});
    const std::size_t count = pcm.bytes.size() / 2;
    ASSERT_EQ(count, 48000u);
    double tone = 0;
    std::set<int> values;
    for (std::size_t i = 0; i < count; ++i) {
        const auto sample =
            static_cast<std::int16_t>(pcm.bytes[2 * i] | (pcm.bytes[2 * i + 1] << 8));
        values.insert(sample);
        // Correlates with a 1000 Hz sine that starts at phase zero. The 48000 samples hold exactly
        // 1000 periods of 48 samples, so a constant offset adds nothing to the sum.
        tone += sample * std::sin(2 * std::numbers::pi * 1000 * static_cast<double>(i) / 48000);
    }
    // Rounding would give only 0 and truncation only -1 and 0, so finding both 1 and -1 rules out
    // either.
    EXPECT_TRUE(values.contains(1) && values.contains(-1)) << values.size() << " values";
    // The sine's projection is half its amplitude: 0.2 of a step (truncation would give 1/pi).
    EXPECT_NEAR(tone / static_cast<double>(count), 0.2, 0.03);
}

// Resampling 48 kHz to 44.1 kHz keeps a 15 kHz tone at its level and removes one at 23 kHz,
// above the new rate's limit, instead of folding it back as an audible 21.1 kHz tone
// (swresample's own filter lets a tenth of it through).
TEST(AudioTrackDecoderTest, ResamplingKeepsThePassbandAndRemovesWhatTheNewRateCannotHold) {
    const auto rmsAt = [](int hertz) {
        const std::string file = fixture("sine" + std::to_string(hertz) + "-48k-24bit.flac");
        const Decoded pcm = decodeAll(file, {44100, 1, 16});
        const std::size_t count = pcm.bytes.size() / 2;
        double power = 0;
        // The filter's edges at the start and the end are left out.
        for (std::size_t i = 2000; i + 2000 < count; ++i) {
            const auto sample =
                static_cast<std::int16_t>(pcm.bytes[2 * i] | (pcm.bytes[2 * i + 1] << 8));
            power += static_cast<double>(sample) * sample;
        }
        // The loop covers indices 2000 to count - 2001, which is count - 4000 samples; the sound
        // must be longer than that.
        return std::sqrt(power / static_cast<double>(count - 4000));
    };
    // The RMS of a sine is its peak divided by the square root of two, here about 20853 for a peak
    // of 0.9 of full scale.
    const double fullTone = 0.9 * 32767 / std::numbers::sqrt2;
    EXPECT_NEAR(rmsAt(15000), fullTone, fullTone * 0.01);
    // A thousandth of the full tone is about 21 steps, or 60 dB down.
    EXPECT_LT(rmsAt(23000), fullTone * 0.001);
}

TEST(AudioTrackDecoderTest, UnusableFilesThrowSentencesNamingTheFile) {
    const testsupport::TempDir dir;
    auto file = [&](const char* name) { return (dir / name).string(); };
    testsupport::writeFileBytes(file("noise.mpg"), std::vector<std::uint8_t>(4096, 0x5a));
    std::vector<std::uint8_t> random(8192);
    for (std::size_t i = 0; i < random.size(); ++i) {
        // Noise from a fixed formula, so the file has the same bytes in every run.
        random[i] = static_cast<std::uint8_t>((i * 2654435761u) >> 13);
    }
    testsupport::writeFileBytes(file("random.mpg"), random);
    testsupport::writeFileBytes(file("empty.wav"), {});

    struct Case {
        std::string file;
        // Text that must occur somewhere in the message. The rest of the sentence is left open, as
        // for the files where only the quoted name is required.
        std::string says;
    };
    const std::vector<Case> cases = {
        {file("missing.wav"), "cannot open " + quoted(file("missing.wav")) + ": No such file"},
        {file("empty.wav"), quoted(file("empty.wav"))},
        {file("noise.mpg"), quoted(file("noise.mpg"))},
        {file("random.mpg"), quoted(file("random.mpg"))},
        {fixture("red-1s.avi"), quoted(fixture("red-1s.avi")) + " has no sound track"},
    };
    for (const Case& c : cases) {
        try {
            AudioTrackDecoder decoder(c.file, {44100, 2, 16});
            // Reading to the end lets an error count whether it comes from opening or from a later
            // chunk. Any exception other than MediaError leaves the loop and fails the test.
            while (!decoder.next().empty()) {
            }
            ADD_FAILURE() << c.file << " was accepted";
        } catch (const MediaError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

TEST(AudioTrackDecoderTest, RefusesFormatsItCannotDeliver) {
    // Each format has one bad value, in turn rate 0, nine channels, no channels and 24 bits. The
    // file is one the tone cases decode, so the format alone must cause the refusal, and with a
    // different exception type than a bad file gives.
    for (const PcmFormat format : {PcmFormat{0, 2, 16}, PcmFormat{44100, 9, 16},
                                   PcmFormat{44100, 0, 16}, PcmFormat{44100, 2, 24}}) {
        EXPECT_THROW(AudioTrackDecoder(fixture("sine440-1s.wav"), format), std::invalid_argument)
            << format.sampleRate << " Hz, " << format.channels << " channels, "
            << format.bitsPerSample << " bits";
    }
}

}  // namespace
}  // namespace platform::media
