/*
 * Turns a Video case into something on disk that a player can be pointed at, and gives player
 * tests the checks they need on pixels and timing. Three cases are files of the shared test media,
 * two are made on the spot in temporary folders, and the last is a path with nothing behind it.
 * The polling helper lets a test drive its own event loop while it waits.
 */
#include "tests/qajtools/player/PlayerFixtures.h"

#include <sys/stat.h>

#include <cstdio>
#include <random>
#include <thread>
#include <vector>

#include "tests/support/MediaFixtures.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestMedia.h"

namespace qaj::fixtures {

namespace {

std::string noiseFile() {
    // Static, so the folder outlives the call and the returned path stays good. A second call
    // writes the same file again with the same bytes.
    static const testsupport::TempDir folder;
    std::vector<std::uint8_t> bytes(200000);
    // The fixed seed gives the same noise in each run, as the standard lays down this generator's
    // sequence.
    std::mt19937 random(7);
    for (std::uint8_t& byte : bytes) {
        byte = static_cast<std::uint8_t>(random());
    }
    const std::string noise = (folder / "noise.mpg").string();
    testsupport::writeFileBytes(noise, bytes);
    return noise;
}

std::string pipeFile() {
    static const testsupport::TempDir folder;
    const std::string pipe = (folder / "pipe.mpg").string();
    // EXPECT and not ASSERT, since ASSERT cannot be used in a function that returns a value.
    EXPECT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    return pipe;
}

}  // namespace

std::string videoFile(Video video) {
    switch (video) {
        case Video::ColoursWithSound:
            return testsupport::testMedia("colours-sound.mkv").string();
        case Video::ColoursSilent:
            return testsupport::testMedia("colours-silent.mkv").string();
        case Video::WidePixels:
            return testsupport::testMedia("wide-pixels.mkv").string();
        case Video::Noise:
            return noiseFile();
        case Video::Pipe:
            return pipeFile();
        case Video::Missing:
            break;
    }
    // Reached by Missing, which breaks out of the switch. Without a default label there, a
    // compiler can warn of a new Video nobody handled.
    return "/nonexistent/folder/video.avi";
}

std::string videoName(Video video) {
    switch (video) {
        case Video::ColoursWithSound:
            return "ColoursWithSound";
        case Video::ColoursSilent:
            return "ColoursSilent";
        case Video::WidePixels:
            return "WidePixels";
        case Video::Noise:
            return "Noise";
        case Video::Pipe:
            return "Pipe";
        case Video::Missing:
            break;
    }
    return "Missing";
}

void PrintTo(Video video, std::ostream* out) {
    *out << videoName(video);
}

std::uint32_t colourAt(double seconds) {
    // A boundary belongs to the later colour: 1.0 gives green and 2.0 gives blue.
    return seconds < 1.0 ? kRed : seconds < 2.0 ? kGreen : kBlue;
}

::testing::AssertionResult colourNear(std::uint32_t pixel, std::uint32_t rgb) {
    // Allowed per channel out of 255: for pure red the red channel may drop to 207 and the other
    // two may rise to 48. The alpha byte is not compared.
    constexpr int kTolerance = 48;
    for (const int shift : {16, 8, 0}) {
        const int got = static_cast<int>((pixel >> shift) & 0xff);
        const int want = static_cast<int>((rgb >> shift) & 0xff);
        if (std::abs(got - want) > kTolerance) {
            char text[64];
            std::snprintf(text, sizeof text, "0x%06x is not near 0x%06x", pixel & 0xffffffU, rgb);
            return ::testing::AssertionFailure() << text;
        }
    }
    return ::testing::AssertionSuccess();
}

bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout,
               const std::function<void()>& pump) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        // The clock is read after `done`, so a condition that came true during the last sleep
        // still counts, and one that holds at once succeeds even with a zero timeout.
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        if (pump) {
            pump();
        }
        sleepFor(std::chrono::milliseconds(10));
    }
    return true;
}

void sleepFor(std::chrono::milliseconds time) {
    std::this_thread::sleep_for(time);
}

}  // namespace qaj::fixtures
