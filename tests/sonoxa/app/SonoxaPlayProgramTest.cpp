/*
 * Plays a list of songs through the program with its sound captured to a file, and compares that
 * with what FFmpeg decodes from the same songs. The expected sound is built up in the order of the
 * arguments, so a song cut short, skipped or played out of turn shows as a difference. One further
 * file of a refused kind ends the list.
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
#include "tests/support/TestMedia.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

TEST(SonoxaPlayProgram, EverySongFamilyIsHeardToItsEndAsFfmpegDecodesIt) {
    testsupport::TempDir dir;
    ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
    const fs::path converter = testsupport::copyOfAppFolder("Dav2idi", dir / "app");
    // 0.7 s of 523 Hz from the shared test media.
    const struct {
        const char* name;
        const char* media;
    } families[] = {
        {"tone.mp3", "sine523-0.7s-stereo-128k.mp3"},
        {"tone8.wav", "sine523-0.7s-11025-u8.wav"},
        {"tone16.wav", "sine523-0.7s-stereo.wav"},
        {"tone.ac3", "sine523-0.7s-stereo.ac3"},
        // What the engine writes for RA and DAC.
        {"tone.ra", "sine523-0.7s-ac3.ra"},
        {"tone.dac", "sine523-0.7s-stereo.dac"},
        {"clip.mpg", "testsrc-sine523-0.7s.mpg"},
        {"clip.mp4", "testsrc-sine523-0.7s.mp4"},
    };
    std::vector<std::string> arguments{"--play"};
    Bytes expected;
    for (const auto& family : families) {
        testsupport::copyOfTestMedia(family.media, dir.path(), family.name);
        arguments.push_back((dir / family.name).string());
        const fs::path pcm = dir / "decoded.pcm";
        // The output is raw 16-bit samples without a header, so the songs can simply be joined.
        // -vn drops the picture of the two clips, and -y lets each round overwrite the same file,
        // which is read before the next one.
        ASSERT_TRUE(testsupport::runFfmpeg(
            {"-y", "-i", (dir / family.name).string(), "-vn", "-f", "s16le", pcm.string()}));
        const Bytes sound = testsupport::readFileBytes(pcm);
        expected.insert(expected.end(), sound.begin(), sound.end());
    }
    // The preview never plays these, whatever they hold.
    fs::copy_file(dir / "tone16.wav", dir / "tone.wma");
    // Its content is a plain WAV that plays under its own name, so the refusal rests on the
    // extension. Nothing is added to expected for it.
    arguments.push_back((dir / "tone.wma").string());

    const fs::path heard = dir / "heard.pcm";
    ::setenv("QAJ_AUDIO_CAPTURE", heard.c_str(), 1);
    // The capture variable must be set before the program starts and is removed straight after the
    // run.
    const auto played = platform::runCapturingOutput({converter / "Sonoxa", arguments, {}});
    ::unsetenv("QAJ_AUDIO_CAPTURE");
    // The refused file alone brings exit code 1; the eight songs before it must still be heard
    // whole.
    EXPECT_EQ(played.exitCode, 1) << played.text;
    EXPECT_NE(played.text.find("cannot play " + (dir / "tone.wma").string() +
                               ": the preview never plays wma, wmv, asf or avi"),
              std::string::npos)
        << played.text;
    // Samples may differ by one step, which leaves room for rounding between two decoders, but
    // none by more.
    EXPECT_EQ(testsupport::samplesApartBeyondOneStep(testsupport::readFileBytes(heard), expected),
              0);
}

}  // namespace
