#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/components/engine/EngineHarness.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestMedia.h"

namespace xevo::test {
namespace {

namespace fs = std::filesystem;

// The server's test seam (components/engine/server/TargetDamage.h).
constexpr const char* kDamage = "XEVO_TEST_DAMAGE";

struct Conversion {
    const char* source;  // a file of the shared test media
    int type;
    const char* extension;
    int sampleRate;  // 0 … as the source, for the newer targets
    int channels;
    int bits;
    int bitRate;
};

class EngineVerify : public ::testing::Test {
  protected:
    void TearDown() override { unsetenv(kDamage); }

    int convert(const Conversion& c, const fs::path& target, std::uint16_t options) const {
        auto job = makeJob(testsupport::testMedia(c.source), target, c.type, c.sampleRate,
                           c.channels, c.bits, c.bitRate);
        job.options = options;
        return runJob(job);
    }
    fs::path targetOf(const Conversion& c) const {
        return dir_ / (std::string("song.") + c.extension);
    }

    testsupport::TempDir dir_;
};

// What the encoders legitimately drop at the end (up to a frame of a lossy codec), deeper
// samples (float and 24-bit sources into the lossless targets' 24 bits), 8-bit and resampled
// sound pass.
TEST_F(EngineVerify, EveryTargetThatHoldsItsSourcePasses) {
    const Conversion cases[] = {
        {"sine440-3s-stereo.flac", 3, "wav", 44100, 2, 16, 0},
        {"twotones-u8-22050.wav", 3, "wav", 22050, 1, 8, 0},
        {"sine440-3s-stereo.ogg", 2, "mp3", 44100, 2, 16, 128},
        {"sine440-3s-22050.wav", 2, "mp3", 22050, 1, 16, 64},
        {"sine440-3s-stereo.mp3", 4, "wma", 44100, 2, 16, 128},
        {"sine440-3s-22050.wav", 5, "ra", 22050, 2, 16, 64},
        {"sine440-3s-stereo.opus", 6, "dac", 44100, 2, 16, 64},
        {"sine440-3s-stereo.m4a", 7, "flac", 0, 0, 0, 0},
        {"twotones-f32.wav", 7, "flac", 0, 0, 0, 0},
        {"twotones-six-channels.wav", 7, "flac", 0, 0, 0, 0},
        {"twotones-s24.wav", 8, "m4a", 0, 0, 0, 0},
        {"sine440-3s-stereo.wav", 8, "m4a", 0, 0, 0, 0},
        {"sine440-3s-stereo.flac", 9, "opus", 0, 0, 0, 0},
        {"sine440-3s-stereo.mp3", 10, "ogg", 0, 0, 0, 0},
        {"sine440-3s-stereo.wav", 11, "m4a", 0, 0, 0, 0},
    };
    const ReportLog log;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.source) + " -> " + std::to_string(c.type));
        EXPECT_EQ(convert(c, targetOf(c), CONVERT_JOB_VERIFY), 0);
        EXPECT_TRUE(fs::exists(targetOf(c)));
    }
    for (const auto& failure : log.failures()) {
        ADD_FAILURE() << failure.source << ": " << failure.reason;
    }
}

// A target damaged between its encoding and its publication: without verification the damage
// is published, with it the job fails with the reason and the file at the target's name (the
// damaged one here) stays as it was.
TEST_F(EngineVerify, DamageBeforePublicationIsCaughtAndNothingIsReplaced) {
    const struct {
        Conversion conversion;
        const char* damage;
        const char* reasonHas;
    } cases[] = {
        {{"sine440-3s-stereo.flac", 3, "wav", 44100, 2, 16, 0},
         "flip:50",
         "the target's samples differ from its source's"},
        {{"sine440-3s-stereo.wav", 7, "flac", 0, 0, 0, 0},
         "flip:50",
         "the target's samples differ from its source's"},
        // ALAC frames carry no checksum, but the damaged one no longer decodes and is left out.
        {{"sine440-3s-stereo.wav", 8, "m4a", 0, 0, 0, 0}, "flip:60", "ms shorter than"},
        {{"sine440-3s-stereo.flac", 3, "wav", 44100, 2, 16, 0}, "cut:50", "ms shorter than"},
        {{"sine440-3s-stereo.wav", 7, "flac", 0, 0, 0, 0}, "cut:50", "ms shorter than"},
        {{"sine440-3s-stereo.wav", 2, "mp3", 44100, 2, 16, 128}, "cut:50", "ms shorter than"},
        {{"sine440-3s-stereo.wav", 9, "opus", 0, 0, 0, 0}, "cut:50", "ms shorter than"},
        // A short tone's Vorbis file is mostly its headers: half of it does not open.
        {{"sine440-3s-stereo.wav", 10, "ogg", 0, 0, 0, 0}, "cut:50", "the target does not decode"},
        {{"sine440-3s-stereo.wav", 11, "m4a", 0, 0, 0, 0}, "cut:50", "ms shorter than"},
        {{"sine440-3s-stereo.wav", 6, "dac", 44100, 2, 16, 64}, "cut:50", "ms shorter than"},
        {{"sine440-3s-stereo.wav", 11, "m4a", 0, 0, 0, 0}, "cut:0", "the target does not decode"},
    };
    const ReportLog log;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.conversion.extension) + " " + c.damage);
        const fs::path target = targetOf(c.conversion);
        ASSERT_EQ(convert(c.conversion, target, CONVERT_JOB_VERIFY), 0);
        const auto whole = testsupport::readFileBytes(target);

        setenv(kDamage, c.damage, 1);
        ASSERT_EQ(convert(c.conversion, target, 0), 0);
        const auto damaged = testsupport::readFileBytes(target);
        EXPECT_NE(damaged, whole) << "the damage is published without verification";

        const auto failuresBefore = log.failures().size();
        EXPECT_LT(convert(c.conversion, target, CONVERT_JOB_VERIFY), 0);
        unsetenv(kDamage);
        const auto failures = log.failures();
        ASSERT_EQ(failures.size(), failuresBefore + 1);
        EXPECT_NE(failures.back().reason.find(c.reasonHas), std::string::npos)
            << failures.back().reason;
        EXPECT_EQ(failures.back().reason.find("/."), std::string::npos)
            << "the reason names the target, not the temporary file";
        EXPECT_EQ(testsupport::readFileBytes(target), damaged);
        EXPECT_EQ(filesIn(dir_.path()), std::set<std::string>{target.filename().string()});
        fs::remove(target);
    }
}

}  // namespace
}  // namespace xevo::test
