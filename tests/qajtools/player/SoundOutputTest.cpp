/*
 * Checks the sound layer without a sound card. The null output is fed 20 ms pieces and its clock
 * is compared with real time, the factory is asked for an output under the environment the test
 * main sets, and the software volume is checked sample by sample. The clock tests need a margin
 * for scheduling and buffering, while the volume tests expect exact integers.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/audio/AudioOutputFactory.h"
#include "platform/audio/NullAudioOutput.h"
#include "platform/audio/SoftwareVolume.h"
#include "tests/qajtools/player/PlayerFixtures.h"

namespace platform::audio {
namespace {

using namespace std::chrono_literals;

// A frame is 2 channels of 2 bytes, so 160 frames make 640 bytes and last 160 / 8000 = 0.02 s.
constexpr media::PcmFormat kFormat{8000, 2, 16};
// 20 ms of silence.
const std::vector<std::uint8_t> kPiece(160 * 4);

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Thirty pieces hold 0.6 s of sound. write has to block for most of that time, otherwise the loop
// would end at once and the first check would fail.
TEST(NullAudioOutput, TakesSoundAtRealTimePaceAndNeverRunsAheadOfIt) {
    NullAudioOutput output;
    output.open(kFormat);
    EXPECT_EQ(output.playedSeconds(), 0.0);
    const auto start = std::chrono::steady_clock::now();
    for (int piece = 0; piece < 30; ++piece) {
        output.write(kPiece);
    }
    // 0.6 s written; at most one small buffer of it is still unheard.
    EXPECT_GE(secondsSince(start), 0.45);
    EXPECT_NEAR(output.playedSeconds(), 0.6, 0.15);
    qaj::fixtures::sleepFor(300ms);
    // The buffered rest has been heard by now, and the clock must stop at the sound written
    // instead of following the wall clock.
    EXPECT_NEAR(output.playedSeconds(), 0.6, 1e-9);
}

TEST(NullAudioOutput, PauseHoldsTheClock) {
    NullAudioOutput output;
    output.open(kFormat);
    for (int piece = 0; piece < 10; ++piece) {
        output.write(kPiece);
    }
    output.pause(true);
    const double held = output.playedSeconds();
    qaj::fixtures::sleepFor(200ms);
    // Exact equality is meant: a paused clock may not creep at all.
    EXPECT_EQ(output.playedSeconds(), held);
    output.pause(false);
    for (int piece = 0; piece < 10; ++piece) {
        output.write(kPiece);
    }
    qaj::fixtures::sleepFor(200ms);
    // Two rounds of 0.2 s were written, so the pause may neither add its own 200 ms nor lose sound
    // that was buffered when it began.
    EXPECT_NEAR(output.playedSeconds(), 0.4, 0.01);
}

TEST(AudioOutputFactory, HonoursTheNullChoice) {
    // The test main sets QAJ_AUDIO=null.
    const auto output = openAudioOutput(kFormat);
    EXPECT_NE(dynamic_cast<NullAudioOutput*>(output.get()), nullptr);
}

// applyVolume changes raw bytes in place, so the samples are copied into a byte buffer and back.
std::vector<std::int16_t> scaled16(std::vector<std::int16_t> samples, int channels,
                                   ChannelVolume volume) {
    std::vector<std::uint8_t> bytes(samples.size() * 2);
    std::memcpy(bytes.data(), samples.data(), bytes.size());
    applyVolume(bytes, {8000, channels, 16}, volume);
    std::memcpy(samples.data(), bytes.data(), bytes.size());
    return samples;
}

TEST(SoftwareVolume, ScalesEachChannelAroundSilence) {
    using Samples = std::vector<std::int16_t>;
    const Samples loud{1000, -1000, 32767, -32768, 0, 0};
    EXPECT_EQ(scaled16(loud, 2, {65535, 65535}), loud);
    // Samples alternate left and right. 32768 of 65535 is about half, and the fraction is dropped:
    // 32767 becomes 16383.
    EXPECT_EQ(scaled16(loud, 2, {32768, 0}), (Samples{500, 0, 16383, 0, 0, 0}));
    EXPECT_EQ(scaled16(loud, 2, {0, 65535}), (Samples{0, -1000, 0, -32768, 0, 0}));
    // One channel follows the left volume.
    EXPECT_EQ(scaled16(loud, 1, {0, 65535}), (Samples{0, 0, 0, 0, 0, 0}));

    // 8-bit sound is unsigned, silent at 128.
    std::vector<std::uint8_t> bytes{255, 0, 128, 138};
    // Halving works on the distance from 128: 255 is 127 above it, which gives 63 and so 191,
    // while 0 is 128 below it, which gives 64.
    applyVolume(bytes, {8000, 1, 8}, {32768, 32768});
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{191, 64, 128, 133}));
    applyVolume(bytes, {8000, 1, 8}, {0, 0});
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{128, 128, 128, 128}));
}

}  // namespace
}  // namespace platform::audio
