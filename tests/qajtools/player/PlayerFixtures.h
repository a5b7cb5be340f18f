#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>

namespace qaj::fixtures {

// From the shared test media, 64 x 48 at 25 frames/s, three seconds long:
// red until 1 s, green until 2 s, blue after.
enum class Video {
    ColoursWithSound,
    ColoursSilent,
    // Pixels twice as wide as high: displayed 128 x 48. Red throughout.
    WidePixels,
    // Random bytes under a video's name.
    Noise,
    // A named pipe nobody writes to: opening it would wait for ever.
    Pipe,
    Missing,
};

std::string videoFile(Video video);
std::string videoName(Video video);
// Names the cases in test listings.
void PrintTo(Video video, std::ostream* out);
struct VideoName {
    std::string operator()(const ::testing::TestParamInfo<Video>& info) const {
        return videoName(info.param);
    }
};

constexpr std::uint32_t kRed = 0xff0000;
constexpr std::uint32_t kGreen = 0x00ff00;
constexpr std::uint32_t kBlue = 0x0000ff;
constexpr std::uint32_t kBlack = 0x000000;
// The colour on screen at `seconds` of the colour videos.
std::uint32_t colourAt(double seconds);

// Whether `pixel` (0xAARRGGBB) is within a lossy codec's reach of `rgb`.
::testing::AssertionResult colourNear(std::uint32_t pixel, std::uint32_t rgb);

// Polls `done` (running `pump` between polls) until it holds or `timeout` passes.
bool waitUntil(const std::function<bool()>& done,
               std::chrono::milliseconds timeout = std::chrono::seconds(10),
               const std::function<void()>& pump = {});
void sleepFor(std::chrono::milliseconds time);

}  // namespace qaj::fixtures
