/*
 * Runs the decoder plug-ins on real media files through DecoderSession. The fixture loads the
 * plug-in table once for the suite and picks a decoder by file extension; each test then opens a
 * session, reads 16-bit PCM and checks format, length, position or seeking. A session holds its
 * decoder's single stream until it is destroyed, so the scopes in the tests matter.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/decoding/DecoderSession.h"
#include "sonoxa/plugins/PluginTable.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/SourceFormats.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestMedia.h"
#include "tests/support/TimedSources.h"

namespace {

namespace fs = std::filesystem;
using sonoxa::DecoderSession;

// The length of the family files; the expected PCM size is worked out from it.
constexpr double kSeconds = 2.0;

class DecoderPlugins : public ::testing::Test {
  protected:
    // Run once before the first test of the suite, so all the tests share one table and the
    // plug-ins are enumerated only once.
    static void SetUpTestSuite() {
        table_ = new sonoxa::PluginTable;
        table_->EnumeratePlugins(testsupport::appFolder() / "Dav2idi");
    }
    static void TearDownTestSuite() {
        delete table_;
        table_ = nullptr;
    }

    // Goes by the extension alone and does not look at the file, so a missing file gets a decoder
    // too. The table wants the extension without its dot, hence substr(1): ".mp3" becomes "mp3". A
    // name without an extension would make substr throw.
    const AudioPluginDesc& decoderFor(const fs::path& file) const {
        const auto* decoder = table_->FindPluginByExt(file.extension().string().substr(1).c_str());
        if (decoder == nullptr) {
            throw std::runtime_error("no decoder for " + file.string());  // fails the test
        }
        return *decoder;
    }

    // A sine of kSeconds at its rate and channels, encoded by the ffmpeg tool.
    static fs::path family(const std::string& name) {
        return testsupport::testMedia("family-" + name);
    }

    // Reads from the current position until a read gives 0 or less, so an error ends the loop just
    // as the end of the sound does. The last chunk may be short, and only its n bytes are kept.
    static std::vector<std::uint8_t> readAll(const DecoderSession& session) {
        std::vector<std::uint8_t> all;
        std::vector<std::uint8_t> chunk(4000);
        for (std::int32_t n; (n = session.read(chunk.data(), 4000)) > 0;) {
            all.insert(all.end(), chunk.begin(), chunk.begin() + n);
        }
        return all;
    }

    // Copied with memcpy because a byte buffer cannot be read as 16-bit samples through a cast
    // pointer. An odd last byte is dropped: 5 bytes give 2 samples.
    static std::vector<std::int16_t> samplesOf(const std::vector<std::uint8_t>& bytes) {
        std::vector<std::int16_t> samples(bytes.size() / 2);
        std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
        return samples;
    }

    // Static because the suite-wide set-up and tear-down have no fixture object to work on.
    static sonoxa::PluginTable* table_;
    testsupport::TempDir dir_;
};

sonoxa::PluginTable* DecoderPlugins::table_ = nullptr;

TEST_F(DecoderPlugins, DecodeEveryFamilyAtTheSourceFormat) {
    struct Case {
        std::string name;
        int rate;
        int channels;
        std::int32_t bitRate;  // GetInfo(3); 0: only checked to be positive
    };
    const Case cases[] = {
        {"44100-stereo-128k.mp3", 44100, 2, 128000},
        {"22050-mono.wav", 22050, 1, 352800},
        {"48000-stereo-192k.ac3", 48000, 2, 192000},
        {"44100-stereo-128k.wma", 44100, 2, 128000},
        {"44100-stereo-128k.dac", 44100, 2, 0},
        {"44100-stereo.mpg", 44100, 2, 192000},
        // The song list multiplies an avi's rate by 100000: 1411200 bits/s is reported as 14.
        {"44100-stereo.avi", 44100, 2, 14},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = family(c.name);
        DecoderSession session(decoderFor(file), file);
        ASSERT_TRUE(session.isOpen());
        // info(0) is the sample rate, info(1) the channels, info(2) the bits per sample and
        // info(3) the bit rate. For plain PCM they agree: 22050 * 1 * 16 = 352800.
        EXPECT_EQ(session.info(0), c.rate);
        EXPECT_EQ(session.info(1), c.channels);
        EXPECT_EQ(session.info(2), 16);
        if (c.bitRate != 0) {
            EXPECT_EQ(session.info(3), c.bitRate);
        } else {
            EXPECT_GT(session.info(3), 64000);
        }
        session.start();
        // Two bytes a sample: 2 s at 44100 Hz in stereo is 352800 bytes, and 5 percent of that,
        // 17640, is allowed either way.
        const double expected = kSeconds * c.rate * c.channels * 2;
        EXPECT_NEAR(static_cast<double>(readAll(session).size()), expected, expected * 0.05);
        session.stop();
    }
}

TEST_F(DecoderPlugins, EveryCommonSourceIsReadByItsExtensionsDecoder) {
    for (const auto& format : testsupport::commonSourceFormats()) {
        SCOPED_TRACE(format.name);
        const fs::path file = testsupport::makeSource(dir_.path(), format);
        DecoderSession session(decoderFor(file), file);
        ASSERT_TRUE(session.isOpen());
        EXPECT_EQ(session.info(0), format.sampleRate);
        // More channels are mixed down to the two the output plays.
        const int channels = std::min(format.channels, 2);
        EXPECT_EQ(session.info(1), channels);
        EXPECT_EQ(session.info(2), 16);
        EXPECT_GT(session.info(3), 0);
        session.start();
        const double expected = testsupport::kSourceSeconds * format.sampleRate * channels * 2;
        EXPECT_NEAR(static_cast<double>(readAll(session).size()), expected, expected * 0.05);
        session.stop();
    }
}

// Seek takes an offset and an origin: 0 for the start, 1 for the current position, 2 for the end.
// It returns the new position in bytes of the encoded file, not of the PCM, so seek(0, 1) only
// asks where the session stands.
TEST_F(DecoderPlugins, SeeksInBytesOfTheEncodedFile) {
    const fs::path file = family("44100-stereo-128k.mp3");
    const auto size = static_cast<std::int32_t>(fs::file_size(file));
    DecoderSession session(decoderFor(file), file);
    ASSERT_TRUE(session.isOpen());
    const std::vector<std::uint8_t> whole = readAll(session);
    ASSERT_FALSE(whole.empty());
    // Once all the sound is read, the position is the file's size, although far more PCM bytes
    // were handed out.
    EXPECT_EQ(session.seek(0, 1), size);

    EXPECT_EQ(session.seek(0, 0), 0);
    // Also shows that reading works again after the end was reached.
    EXPECT_EQ(readAll(session), whole);

    EXPECT_EQ(session.seek(0, 2), size);
    std::uint8_t byte = 0;
    EXPECT_EQ(session.read(&byte, 1), 0);

    // Half the file is about half the sound, and the position follows the reading.
    const std::int32_t middle = session.seek(size / 2, 0);
    // The position may be off by 2 percent of the file, as size / 50 allows.
    EXPECT_NEAR(middle, size / 2, size / 50);
    EXPECT_EQ(session.seek(0, 1), middle);
    const auto wholeSize = static_cast<double>(whole.size());
    EXPECT_NEAR(static_cast<double>(readAll(session).size()), wholeSize / 2, wholeSize * 0.03);
    // The reading above ended at size, so this asks for size - 2 * size, which lies before the
    // start and is held at 0.
    EXPECT_EQ(session.seek(-size * 2, 1), 0);
}

// The length is that of the sound, also where FFmpeg only guesses it from the bit rate. The
// position, in the file's bytes and in milliseconds, is the time of the next sample handed
// out: it grows with the reading, counted from where the sound starts, and ends at the file's
// size and the length. A seek past the end ends the song.
TEST_F(DecoderPlugins, LengthAndPositionFollowTheSound) {
    for (const auto& source : testsupport::timedSources()) {
        SCOPED_TRACE(source.name);
        const fs::path file = testsupport::testMedia(source.name);
        const auto size = static_cast<std::int32_t>(fs::file_size(file));
        const DecoderSession session(decoderFor(file), file);
        ASSERT_TRUE(session.isOpen());
        // info(5) is the length and info(4) the position, both in milliseconds.
        const std::int32_t length = session.info(5);
        const double msPerFrame = 1000.0 / session.info(0);
        // One frame is a 16-bit sample for each channel: 4 bytes in stereo.
        const std::int32_t frameBytes = session.info(1) * 2;
        EXPECT_EQ(session.seek(0, 1), 0);
        EXPECT_EQ(session.info(4), 0);

        std::vector<std::uint8_t> chunk(4000);
        std::int64_t frames = 0;
        std::int32_t units = 0;
        std::int32_t ms = 0;
        bool grows = true;
        double worstMs = 0.0;
        for (std::int32_t n; (n = session.read(chunk.data(), 4000)) > 0;) {
            // Counts whole frames. The 4000 bytes asked for are 1000 stereo or 2000 mono frames,
            // so a full read leaves no remainder.
            frames += n / frameBytes;
            // Compared with the values from the previous read before those are replaced. Once
            // false, it stays false for the rest of the file.
            grows = grows && session.seek(0, 1) >= units && session.info(4) >= ms;
            units = session.seek(0, 1);
            ms = session.info(4);
            if (units < size) {  // the end is the length, checked below
                const double handedOut =
                    std::min(static_cast<double>(frames) * msPerFrame, static_cast<double>(length));
                worstMs = std::max(worstMs, std::abs(ms - handedOut));
            }
        }
        EXPECT_TRUE(grows);
        EXPECT_LE(worstMs, 1.0);
        EXPECT_EQ(session.seek(0, 1), size);
        EXPECT_EQ(session.info(4), length);
        // The length may differ from the decoded sound by the source's frameSamples and 1 ms more:
        // 1152 samples at 44100 Hz would allow 27.1 ms.
        EXPECT_NEAR(length, static_cast<double>(frames) * msPerFrame,
                    source.frameSamples * msPerFrame + 1.0);

        // Two ways past the end: 100 bytes beyond the size counted from the start, and 100 counted
        // from the end.
        for (const auto& [offset, origin] : {std::pair{size + 100, 0}, std::pair{100, 2}}) {
            // Moves away from the end first; otherwise a seek that did nothing would pass the
            // checks below.
            session.seek(size / 2, 0);
            EXPECT_EQ(session.seek(offset, origin), size);
            EXPECT_EQ(session.read(chunk.data(), 4000), 0);
            EXPECT_EQ(session.info(4), length);
        }
    }
}

// A position maps to time as the share of the file's size is of the song's length; a seek
// lands on the sound a decode from the start has at that time, and a seek to the start gives
// that decode again, bit for bit.
TEST_F(DecoderPlugins, SeekGoesToTheTimeItsPositionStandsFor) {
    for (const auto& source : testsupport::timedSources()) {
        SCOPED_TRACE(source.name);
        const fs::path file = testsupport::testMedia(source.name);
        const auto size = static_cast<std::int32_t>(fs::file_size(file));
        const DecoderSession session(decoderFor(file), file);
        ASSERT_TRUE(session.isOpen());
        const std::vector<std::uint8_t> whole = readAll(session);
        const std::vector<std::int16_t> wholeSamples = samplesOf(whole);
        const int rate = session.info(0);
        const int channels = session.info(1);
        const double length = session.info(5);

        // The order gives a seek forwards, another forwards and then one backwards.
        for (const double share : {0.5, 0.95, 0.1}) {
            SCOPED_TRACE(share);
            const auto target = static_cast<std::int32_t>(size * share);
            EXPECT_EQ(session.seek(target, 0), target);
            // For a file of 40000 bytes and 2000 ms, position 20000 is 1000 ms.
            const double ms = static_cast<double>(target) / size * length;
            EXPECT_NEAR(session.info(4), ms, 1.0);
            std::vector<std::uint8_t> after(static_cast<std::size_t>(2000 * channels * 2));
            // One read has to fill the whole buffer of 2000 frames, so a source needs at least
            // that much sound left after the 0.95 mark.
            ASSERT_EQ(session.read(after.data(), static_cast<std::int32_t>(after.size())),
                      static_cast<std::int32_t>(after.size()));
            // Looks for the sound around the frame that the time stands for, allowing about 1 ms
            // each way: at 44100 Hz, 1000 ms is frame 44100 and the slack is 45 frames.
            EXPECT_TRUE(testsupport::foundNear(wholeSamples, samplesOf(after), channels,
                                               std::lround(ms * rate / 1000), rate / 1000 + 1,
                                               source.tolerance))
                << "the sound at " << ms << " ms";
        }
        EXPECT_EQ(session.seek(0, 0), 0);
        EXPECT_EQ(readAll(session), whole);
    }
}

TEST_F(DecoderPlugins, FilesThatDoNotDecodeFailToOpen) {
    std::vector<std::uint8_t> noise(64 * 1024);
    // A fixed seed gives the same noise on each run, so the result does not change from run to
    // run.
    std::mt19937 random(7);
    for (auto& b : noise) {
        b = static_cast<std::uint8_t>(random());
    }
    testsupport::writeFileBytes(dir_ / "noise.mp3", noise);
    testsupport::writeFileBytes(dir_ / "empty.wav", {});
    for (const char* name : {"noise.mp3", "empty.wav", "missing.mp3"}) {
        // Only the extension picks the decoder, so even the missing file gets as far as the
        // session, which reports the failure as a state.
        const DecoderSession session(decoderFor(name), dir_ / name);
        EXPECT_EQ(session.state(), DecoderSession::State::Failed) << name;
    }
}

TEST_F(DecoderPlugins, OneOpenStreamPerDecoder) {
    const fs::path first = family("8000-mono.wav");
    const fs::path second = family("16000-stereo.wav");
    // Both files are wav, so one decoder serves them and the second session has to compete for it.
    const AudioPluginDesc& wave = decoderFor(first);
    {
        const DecoderSession playing(wave, first);
        ASSERT_TRUE(playing.isOpen());
        {
            const DecoderSession confirm(wave, second);
            EXPECT_EQ(confirm.state(), DecoderSession::State::Busy);
            // A session that was refused has no stream of its own and must not report the 8000 Hz
            // of the one playing.
            EXPECT_EQ(confirm.info(0), 0);
        }
        // The refused session neither opened nor closed the first one's stream.
        EXPECT_EQ(playing.info(0), 8000);
        std::vector<std::uint8_t> pcm(100);
        EXPECT_EQ(playing.read(pcm.data(), 100), 100);

        // Another decoder is free meanwhile.
        const fs::path mp3 = family("44100-mono.mp3");
        // The temporary session ends with this statement and frees the mp3 decoder at once.
        EXPECT_TRUE(DecoderSession(decoderFor(mp3), mp3).isOpen());
    }
    // The first session was destroyed with its block, which frees the decoder, so the file refused
    // before now opens.
    const DecoderSession later(wave, second);
    ASSERT_TRUE(later.isOpen());
    EXPECT_EQ(later.info(0), 16000);
}

}  // namespace
