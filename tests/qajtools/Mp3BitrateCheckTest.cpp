#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/process/Process.h"
#include "qajtools/core/Mp3BitrateCheck.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestMedia.h"
#include "tests/support/TestMediaTable.h"

namespace {

using qaj::Mp3CheckError;

// One encoder run. The codec is read only when withLameCli is false, so the lame rows leave it
// empty. The bitrate is both what the encoder is told to use and what the check must return.
struct PeerCase {
    const char* name;
    bool withLameCli;   // otherwise FFmpeg
    const char* codec;  // FFmpeg's encoder
    int sampleRate;
    int channels;
    int bitrate;
};

class Mp3FromPeers : public testing::TestWithParam<PeerCase> {};

TEST_P(Mp3FromPeers, BitrateOfTheFirstConfirmedHeader) {
    const PeerCase& c = GetParam();
    testsupport::TempDir dir;
    auto out = dir / "sound.mp3";
    if (c.withLameCli) {
        const auto wav = testsupport::testMedia(testsupport::sineWav(c.sampleRate, c.channels));
        ASSERT_EQ(platform::runAndWait({"/usr/bin/lame",
                                        {"--quiet", "--cbr", "-b", std::to_string(c.bitrate),
                                         wav.string(), out.string()},
                                        {}}),
                  0);
    } else {
        out = testsupport::testMedia(
            testsupport::sineMpegAudio(c.codec, c.sampleRate, c.channels, c.bitrate));
    }
    const auto result = qaj::CheckMp3Bitrate(out);
    EXPECT_EQ(result.error, Mp3CheckError::None);
    EXPECT_EQ(result.bitrate, c.bitrate);
}

// The last argument turns each row's name into its test name, so names must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Peers, Mp3FromPeers,
    testing::Values(PeerCase{"lame_11025_stereo_48", true, "", 11025, 2, 48},
                    PeerCase{"lame_22050_mono_48", true, "", 22050, 1, 48},
                    PeerCase{"lame_32000_stereo_64", true, "", 32000, 2, 64},
                    PeerCase{"lame_44100_stereo_128", true, "", 44100, 2, 128},
                    PeerCase{"ffmpeg_11025_mono_48", false, "libmp3lame", 11025, 1, 48},
                    PeerCase{"ffmpeg_24000_stereo_48", false, "libmp3lame", 24000, 2, 48},
                    PeerCase{"ffmpeg_48000_stereo_192", false, "libmp3lame", 48000, 2, 192},
                    PeerCase{"ffmpeg_layer2_44100_128", false, "mp2", 44100, 2, 128},
                    PeerCase{"ffmpeg_layer2_24000_48", false, "mp2", 24000, 1, 48}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST(Mp3BitrateCheck, ReportsWhyNothingWasFound) {
    testsupport::TempDir dir;
    EXPECT_EQ(qaj::CheckMp3Bitrate(dir / "missing.mp3").error, Mp3CheckError::CannotOpen);

    // A sync pair only after the first 4096 bytes is not seen.
    std::vector<std::uint8_t> late(4100, 0x00);
    // Offset 4096 is the first byte past the window. The file does hold a header, so NoSync here
    // comes from the limit and not from the content.
    late[4096] = 0xFF;
    late[4097] = 0xFB;
    late[4098] = 0x30;
    testsupport::writeFileBytes(dir / "late.mp3", late);
    EXPECT_EQ(qaj::CheckMp3Bitrate(dir / "late.mp3").error, Mp3CheckError::NoSync);

    // A sync pair with no second header one frame on: nothing confirmed, no error either.
    std::vector<std::uint8_t> lone(600, 0x00);
    // The frame length is 48 x 144000 / 44100 = 156 bytes, so the confirming header is looked for
    // near offset 10 + 156 = 166. That lies well inside the 600 bytes, but they are zero there.
    lone[10] = 0xFF;
    lone[11] = 0xFB;  // MPEG-1 layer III
    lone[12] = 0x30;  // 48 kbit/s at 44100 Hz
    testsupport::writeFileBytes(dir / "lone.mp3", lone);
    const auto result = qaj::CheckMp3Bitrate(dir / "lone.mp3");
    EXPECT_EQ(result.error, Mp3CheckError::None);
    EXPECT_EQ(result.bitrate, 0);
}

// Three headers laid one computed frame length apart (bit rate x 144000 / sample rate +
// padding, for every version and layer), so the first is confirmed.
std::vector<std::uint8_t> threeFrames(std::uint8_t b1, std::uint8_t b2, std::size_t length) {
    // The size is a multiple of length, so the loop writes exactly three headers. The length must
    // be at least 3, or the third byte of the last header would fall outside the vector.
    std::vector<std::uint8_t> bytes(3 * length, 0x00);
    for (std::size_t at = 0; at < bytes.size(); at += length) {
        bytes[at] = 0xFF;
        bytes[at + 1] = b1;
        bytes[at + 2] = b2;
    }
    return bytes;
}

TEST(Mp3BitrateCheck, EveryVersionAndLayer) {
    struct Case {
        const char* name;
        std::uint8_t b1, b2;
        std::size_t length;
        int bitrate;
    };
    // Lengths use integer division, as in 32 x 144000 / 44100 = 104. The padded row sets bit 0x02
    // of the third byte and so adds one byte: 1440 + 1 = 1441. The last three rows keep the
    // regular spacing but have a header that gives no usable rate or frame length, so even three
    // of them must yield 0.
    const Case cases[] = {
        {"mpeg1_layer1_32k_44100", 0xFF, 0x10, 32 * 144000 / 44100, 32},
        {"mpeg1_layer2_48k_48000", 0xFD, 0x24, 144, 48},
        {"mpeg1_layer3_320k_32000_padded", 0xFB, 0xE8 | 0x02, 320 * 144000 / 32000 + 1, 320},
        {"mpeg2_layer1_48k_22050", 0xF7, 0x20, 48 * 144000 / 22050, 48},
        {"mpeg2_layer3_8k_16000", 0xF3, 0x18, 8 * 144000 / 16000, 8},
        {"mpeg25_layer3_48k", 0xE3, 0x60, 48 * 144000 / 22050, 48},
        {"reserved_sample_rate", 0xFB, 0x5C, 192, 0},
        {"reserved_layer", 0xF9, 0x50, 192, 0},
        {"free_format", 0xFB, 0x04, 192, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(qaj::checkMp3Bytes(threeFrames(c.b1, c.b2, c.length)).bitrate, c.bitrate)
            << c.name;
    }
}

TEST(Mp3BitrateCheck, ConfirmingHeaderMustLieInsideTheBytesRead) {
    auto bytes = threeFrames(0xFB, 0x54, 192);  // 64 kbit/s, 48000 Hz
    // The frame length is 64 x 144000 / 48000 = 192, so offset 192 holds the second 0xFF and the
    // bytes end there.
    bytes.resize(192 + 1);                      // the second header's first byte only
    EXPECT_EQ(qaj::checkMp3Bytes(bytes).bitrate, 0);
    // With both sync bytes present the header counts as confirming, although its third byte is
    // still absent.
    bytes.push_back(0xFB);
    EXPECT_EQ(qaj::checkMp3Bytes(bytes).bitrate, 64);
}

TEST(Mp3BitrateCheck, FalseSyncBeforeTheStreamIsPassedOver) {
    // MPEG-1 layer III, 64 kbit/s, 48000 Hz: frames of 192 bytes, no padding.
    std::vector<std::uint8_t> bytes = {0x12, 0xFF, 0xEA, 0x50, 0x99};  // reserved version
    // The two false syncs take 5 + 4 = 9 bytes, so the real frames start at offsets 9, 201 and
    // 393.
    bytes.insert(bytes.end(), {0xFF, 0xFB, 0xF0, 0x00});               // bit-rate index 15
    for (int frame = 0; frame < 3; ++frame) {
        // The filler is 0x55 so that no frame body contains a 0xFF that could pass for a sync.
        std::vector<std::uint8_t> f(192, 0x55);
        f[0] = 0xFF;
        f[1] = 0xFB;
        f[2] = 0x54;
        bytes.insert(bytes.end(), f.begin(), f.end());
    }
    EXPECT_EQ(qaj::checkMp3Bytes(bytes).bitrate, 64);

    // The confirming sync may also stand one byte late.
    std::vector<std::uint8_t> late(bytes.begin() + 9, bytes.begin() + 9 + 192);
    // The first frame alone was copied, without its successor. The extra zero moves the next sync
    // from offset 192 to 193.
    late.push_back(0x00);
    late.insert(late.end(), {0xFF, 0xFB, 0x54, 0x00});
    EXPECT_EQ(qaj::checkMp3Bytes(late).bitrate, 64);
    // Two bytes late is too late.
    late.insert(late.begin() + 192, 0x00);
    // The inserted zero has moved the second sync on to offset 194, outside the one byte of
    // tolerance.
    EXPECT_EQ(qaj::checkMp3Bytes(late).bitrate, 0);
}

}  // namespace
