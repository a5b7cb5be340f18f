#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/media/AudioTrackDecoder.h"
#include "platform/media/MediaError.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/TempDir.h"

namespace platform::media {
namespace {

// Fixtures made once for the suite: a second of tone in several containers and codecs.
class AudioTrackDecoderTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir_ = std::make_unique<testsupport::TempDir>();
        const std::string tone440 = "sine=frequency=440:duration=1";
        ASSERT_TRUE(testsupport::runFfmpeg({"-f", "lavfi", "-i", tone440, file("tone.wav")}));
        ASSERT_TRUE(
            testsupport::runFfmpeg({"-f", "lavfi", "-i", tone440 + ":sample_rate=48000", "-ac", "2",
                                    "-c:a", "libmp3lame", "-b:a", "128k", file("tone.mp3")}));
        // Left and right at different pitches, so swapped or mixed channels show.
        ASSERT_TRUE(testsupport::runFfmpeg({"-f", "lavfi", "-i", tone440, "-f", "lavfi", "-i",
                                            "sine=frequency=660:duration=1", "-filter_complex",
                                            "[0:a][1:a]join=inputs=2:channel_layout=stereo",
                                            file("pair.wav")}));
        ASSERT_TRUE(testsupport::runFfmpeg(
            {"-f", "lavfi", "-i", "testsrc=size=64x48:rate=25:duration=1", "-f", "lavfi", "-i",
             tone440, "-c:v", "mpeg1video", "-c:a", "mp2", "-ac", "2", file("movie.mpg")}));
        ASSERT_TRUE(testsupport::runFfmpeg({"-f", "lavfi", "-i", "sine=frequency=440:duration=2",
                                            "-c:a", "mp2", "-b:a", "128k", file("long.mp2")}));
        ASSERT_TRUE(testsupport::runFfmpeg({"-f", "lavfi", "-i",
                                            "color=c=red:size=64x48:rate=25:duration=1", "-c:v",
                                            "mpeg4", file("silent.avi")}));
    }
    static void TearDownTestSuite() { dir_.reset(); }

    static std::string file(const std::string& name) { return (*dir_ / name).string(); }

    static std::unique_ptr<testsupport::TempDir> dir_;
};

// 'file', as error sentences name it.
std::string quoted(const std::string& file) {
    std::string text(1, '\'');
    text += file;
    text += '\'';
    return text;
}

std::unique_ptr<testsupport::TempDir> AudioTrackDecoderTest::dir_;

struct Decoded {
    std::vector<std::uint8_t> bytes;
    double decodedSeconds = 0.0;
    double durationSeconds = 0.0;
    bool chunksHoldWholeFrames = true;
};

Decoded decodeAll(const std::string& file, PcmFormat format) {
    AudioTrackDecoder decoder(file, format);
    Decoded result;
    result.durationSeconds = decoder.durationSeconds();
    for (auto chunk = decoder.next(); !chunk.empty(); chunk = decoder.next()) {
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
    const std::size_t at = frame * static_cast<std::size_t>(format.bytesPerFrame()) +
                           static_cast<std::size_t>(channel * format.bitsPerSample / 8);
    if (format.bitsPerSample == 8) {
        return pcm.bytes[at] - 128;
    }
    return static_cast<std::int16_t>(pcm.bytes[at] | (pcm.bytes[at + 1] << 8));
}

// Upward swings through zero; the margin keeps codec noise in the silent padding from counting.
int risingZeroCrossings(const Decoded& pcm, PcmFormat format, int channel) {
    const int margin = format.bitsPerSample == 8 ? 3 : 3 * 256;
    const std::size_t frames = pcm.bytes.size() / static_cast<std::size_t>(format.bytesPerFrame());
    int crossings = 0;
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
    std::vector<int> hzPerChannel;  // the pitch each output channel must carry
};

class AudioTrackDecoderToneTest : public AudioTrackDecoderTest,
                                  public ::testing::WithParamInterface<ToneCase> {};

TEST_P(AudioTrackDecoderToneTest, DeliversTheWholeToneInTheAskedFormat) {
    const ToneCase& c = GetParam();
    const Decoded pcm = decodeAll(file(c.file), c.format);

    const double frames =
        static_cast<double>(pcm.bytes.size()) / static_cast<double>(c.format.bytesPerFrame());
    // One second of tone; MP2 pads its last frame (1152 samples) with silence.
    EXPECT_NEAR(frames / c.format.sampleRate, 1.0, 0.03);
    EXPECT_DOUBLE_EQ(pcm.decodedSeconds, frames / c.format.sampleRate);
    EXPECT_NEAR(pcm.durationSeconds, 1.0, 0.05);
    EXPECT_TRUE(pcm.chunksHoldWholeFrames);

    for (int channel = 0; channel < c.format.channels; ++channel) {
        const int hz = c.hzPerChannel[static_cast<std::size_t>(channel)];
        EXPECT_NEAR(risingZeroCrossings(pcm, c.format, channel), hz, hz * 0.02)
            << "channel " << channel;
    }
    if (c.format.bitsPerSample == 8) {
        long long sum = 0;
        for (const std::uint8_t byte : pcm.bytes) {
            sum += byte;
        }
        EXPECT_NEAR(static_cast<double>(sum) / static_cast<double>(pcm.bytes.size()), 128.0, 1.0)
            << "unsigned, centred at 128";
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, AudioTrackDecoderToneTest,
                         ::testing::Values(ToneCase{"tone.wav", {44100, 2, 16}, {440, 440}},
                                           ToneCase{"tone.wav", {22050, 1, 8}, {440}},
                                           ToneCase{"tone.wav", {8000, 1, 16}, {440}},
                                           ToneCase{"tone.wav", {48000, 2, 8}, {440, 440}},
                                           ToneCase{"tone.mp3", {44100, 1, 16}, {440}},
                                           ToneCase{"tone.mp3", {11025, 2, 8}, {440, 440}},
                                           ToneCase{"pair.wav", {44100, 2, 16}, {440, 660}},
                                           ToneCase{"pair.wav", {32000, 2, 8}, {440, 660}},
                                           ToneCase{"movie.mpg", {48000, 2, 16}, {440, 440}},
                                           ToneCase{"movie.mpg", {22050, 1, 8}, {440}}));

struct DamageCase {
    const char* name;
    void (*damage)(std::vector<std::uint8_t>& bytes);
    double minSeconds;
    double maxSeconds;
};

class AudioTrackDecoderDamageTest : public AudioTrackDecoderTest,
                                    public ::testing::WithParamInterface<DamageCase> {};

TEST_P(AudioTrackDecoderDamageTest, DecodesWhatIsIntact) {
    const DamageCase& c = GetParam();
    auto bytes = testsupport::readFileBytes(file("long.mp2"));
    ASSERT_GT(bytes.size(), 1000u);
    c.damage(bytes);
    const std::string damaged = file(std::string("damaged-") + c.name + ".mp2");
    testsupport::writeFileBytes(damaged, bytes);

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
                                     for (std::size_t i = b.size() / 2; i < b.size() / 2 + 700;
                                          ++i) {
                                         b[i] = static_cast<std::uint8_t>(i * 7919u >> 3);
                                     }
                                 },
                                 1.7, 2.1}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(AudioTrackDecoderTest, UnusableFilesThrowSentencesNamingTheFile) {
    testsupport::writeFileBytes(file("noise.mpg"), std::vector<std::uint8_t>(4096, 0x5a));
    std::vector<std::uint8_t> random(8192);
    for (std::size_t i = 0; i < random.size(); ++i) {
        random[i] = static_cast<std::uint8_t>((i * 2654435761u) >> 13);
    }
    testsupport::writeFileBytes(file("random.mpg"), random);
    testsupport::writeFileBytes(file("empty.wav"), {});

    struct Case {
        std::string file;
        std::string says;
    };
    const std::vector<Case> cases = {
        {file("missing.wav"), "cannot open " + quoted(file("missing.wav")) + ": No such file"},
        {file("empty.wav"), quoted(file("empty.wav"))},
        {file("noise.mpg"), quoted(file("noise.mpg"))},
        {file("random.mpg"), quoted(file("random.mpg"))},
        {file("silent.avi"), quoted(file("silent.avi")) + " has no sound track"},
    };
    for (const Case& c : cases) {
        try {
            AudioTrackDecoder decoder(c.file, {44100, 2, 16});
            while (!decoder.next().empty()) {
            }
            ADD_FAILURE() << c.file << " was accepted";
        } catch (const MediaError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace platform::media
