/*
 * Builds a short tone in each format with ffmpeg, decodes each file again to raw 16-bit samples
 * and joins the results as the expected sound. The program from the copied app folder then gets
 * the same files in the same order after --play, while an environment variable names the file that
 * captures its output. Capture and expectation must agree to within one step per sample. One more
 * file, refused by its type, shows that the error is reported without disturbing the sound of the
 * others.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/process/Process.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/SoundComparison.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

TEST(SonoxaPlayProgram, EverySongFamilyIsHeardToItsEndAsFfmpegDecodesIt) {
    testsupport::TempDir dir;
    ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
    const fs::path converter = testsupport::copyOfAppFolder("Dav2idi", dir / "app");
    const struct {
        const char* name;
        std::vector<std::string> encoding;
    } families[] = {
        {"tone.mp3", {"-ac", "2", "-c:a", "libmp3lame", "-b:a", "128k"}},
        {"tone8.wav", {"-ar", "11025", "-c:a", "pcm_u8"}},
        {"tone16.wav", {"-ac", "2", "-ar", "44100"}},
        {"tone.ac3", {"-ac", "2", "-c:a", "ac3"}},
        // What the engine writes for RA and DAC.
        {"tone.ra", {"-ar", "44100", "-c:a", "ac3", "-f", "rm"}},
        {"tone.dac", {"-ac", "2", "-c:a", "aac", "-f", "adts"}},
        {"clip.mpg", {"-f", "mpeg"}},
        {"clip.mp4", {"-c:a", "aac"}},
    };
    // Arguments and expected samples grow in the same loop, so the order of playing matches the
    // order of the joined sound.
    std::vector<std::string> arguments{"--play"};
    Bytes expected;
    for (const auto& family : families) {
        std::vector<std::string> make{"-f", "lavfi", "-i", "sine=frequency=523:duration=0.7"};
        // A clip needs a second input for its picture; ffmpeg then takes sound from one and video
        // from the other.
        if (std::string(family.name).starts_with("clip")) {
            make.insert(make.end(),
                        {"-f", "lavfi", "-i", "testsrc=size=64x48:rate=25:duration=0.7"});
        }
        make.insert(make.end(), family.encoding.begin(), family.encoding.end());
        make.push_back((dir / family.name).string());
        ASSERT_TRUE(testsupport::runFfmpeg(make)) << family.name;
        arguments.push_back((dir / family.name).string());
        // The same file is reused for each family, which is why -y is needed below. Raw s16le has
        // no header, so the pieces can be joined end to end. Rate and channels stay those of the
        // source: 0.7 s of tone16.wav is 30870 frames of 2 channels and 2 bytes, 123480 bytes in
        // all.
        const fs::path pcm = dir / "decoded.pcm";
        ASSERT_TRUE(testsupport::runFfmpeg(
            {"-y", "-i", (dir / family.name).string(), "-vn", "-f", "s16le", pcm.string()}));
        const Bytes sound = testsupport::readFileBytes(pcm);
        expected.insert(expected.end(), sound.begin(), sound.end());
    }
    // The preview never plays these, whatever they hold.
    fs::copy_file(dir / "tone16.wav", dir / "tone.wma");
    // Nothing is added to the expected sound for this one. It holds good WAV data, so only its
    // name can be the reason for the refusal.
    arguments.push_back((dir / "tone.wma").string());

    const fs::path heard = dir / "heard.pcm";
    ::setenv("QAJ_AUDIO_CAPTURE", heard.c_str(), 1);
    const auto played = platform::runCapturingOutput({converter / "Sonoxa", arguments, {}});
    ::unsetenv("QAJ_AUDIO_CAPTURE");
    // One refused file is enough for exit code 1, even though the eight before it were played.
    EXPECT_EQ(played.exitCode, 1) << played.text;
    EXPECT_NE(played.text.find("cannot play " + (dir / "tone.wma").string() +
                               ": the preview never plays wma, wmv, asf or avi"),
              std::string::npos)
        << played.text;
    EXPECT_EQ(testsupport::samplesApartBeyondOneStep(testsupport::readFileBytes(heard), expected),
              0);
}

}  // namespace
