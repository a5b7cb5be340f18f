/*
 * Decodes short test clips and checks which picture is on screen at a given time, judging by the
 * picture's own content. A test opens a clip, sets the output size, may seek, then asks pictureAt
 * for a time; counterOf reads the frame number back out of the grey levels and colourNear compares
 * a pixel with a known colour. The later tests use damaged and unusable files, where the outcome
 * is either the surviving pictures or a MediaError naming the file.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/media/MediaError.h"
#include "platform/media/VideoSampler.h"
#include "tests/platform/media/QuotedFile.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestMedia.h"

namespace platform::media {
namespace {

// Two seconds at 25 frames/s whose picture tells its frame number: the left half is grey
// level (n mod 10), the right half level (n div 10), levels 20 luma steps apart. MPEG-1 in
// MPEG-PS starts its timestamps at 0.5 s; H.264 reorders frames (B-frames).
const char* const kContainers[] = {"counter.mpg", "counter.mkv", "counter.mp4"};

std::string fixture(const std::string& name) {
    return testsupport::testMedia(name).string();
}

// Returns a signed int so that two channels can be subtracted without wrapping. Shift 16 is red, 8
// green and 0 blue: for 0xd02818 they give 208, 40 and 24.
int channel(std::uint32_t pixel, int shift) {
    return static_cast<int>((pixel >> shift) & 0xff);
}

::testing::AssertionResult colourNear(std::uint32_t pixel, std::uint32_t rgb, int tolerance) {
    // The top byte is alpha and has to be 0xff, so a pixel left at zero fails here even when black
    // is expected.
    if (pixel >> 24 != 0xff) {
        return ::testing::AssertionFailure() << std::hex << pixel << " is not opaque";
    }
    // Each channel is held to the tolerance by itself, so an error in one cannot be averaged away
    // by the others.
    for (const int shift : {16, 8, 0}) {
        if (std::abs(channel(pixel, shift) - channel(rgb, shift)) > tolerance) {
            return ::testing::AssertionFailure()
                   << std::hex << "0x" << (pixel & 0xffffff) << " is not near 0x" << rgb;
        }
    }
    return ::testing::AssertionSuccess();
}

// The frame number a picture of kCounterSource shows, -1 when it shows none.
int counterOf(const RgbImage& image) {
    // Undoes the scaling from studio range (16 to 235) to 0 to 255, then counts steps of 20 from
    // luma 32. Digit 3 is luma 92, which shows as grey 88; that converts back to 91.6, or step
    // 2.98, and rounds to 3. A value 0.3 steps or more from a whole digit gives -1, and so does
    // black, whose step of -0.8 rounds to -1.
    auto level = [&](int x) {
        const int grey = channel(image.at(x, image.height / 2), 8);
        const double luma = grey * 219.0 / 255.0 + 16.0;
        const double step = (luma - 32.0) / 20.0;
        const long rounded = std::lround(step);
        return std::abs(step - static_cast<double>(rounded)) < 0.3 ? static_cast<int>(rounded) : -1;
    };
    // Both points lie in the middle of their halves, away from the border that scaling blurs.
    // Frame 25 reads 5 on the left and 2 on the right.
    const int units = level(image.width / 4);
    const int tens = level(image.width * 3 / 4);
    return units < 0 || tens < 0 ? -1 : tens * 10 + units;
}

class VideoSamplerContainerTest : public ::testing::TestWithParam<const char*> {};

// The expected frame is the time multiplied by 25 and rounded down: 0.125 s gives 3.125, so frame
// 3. Times count from the first picture in every container, so 0.0 is frame 0 even where the
// file's own timestamps start at 0.5 s. One sampler takes all the steps in rising order without a
// seek.
TEST_P(VideoSamplerContainerTest, ShowsTheFrameOnScreenAtEachTime) {
    VideoSampler sampler(fixture(GetParam()));
    sampler.setOutputSize(32, 24);
    struct Step {
        double seconds;
        int frame;  // -1: past the end
    };
    // Frames fall every 0.04 s; the last one ends at 2.0 s.
    const Step steps[] = {{-0.1, 0},  {0.0, 0},  {0.039, 0},  {0.04, 1}, {0.125, 3}, {0.5, 12},
                          {0.52, 13}, {1.0, 25}, {1.999, 49}, {2.0, -1}, {2.5, -1}};
    RgbImage image;
    for (const Step& step : steps) {
        const bool shown = sampler.pictureAt(step.seconds, image);
        EXPECT_EQ(shown, step.frame >= 0) << "at " << step.seconds;
        // Past the end there is no new picture, and the image may still hold the one from an
        // earlier step.
        if (shown && step.frame >= 0) {
            ASSERT_EQ(image.width, 32);
            ASSERT_EQ(image.height, 24);
            // One 32-bit value per pixel with no padding between rows: 768 in all.
            ASSERT_EQ(image.pixels.size(), 32u * 24u);
            EXPECT_EQ(counterOf(image), step.frame) << "at " << step.seconds;
        }
    }
}

TEST_P(VideoSamplerContainerTest, SeeksForwardAndBack) {
    VideoSampler sampler(fixture(GetParam()));
    sampler.setOutputSize(64, 48);
    RgbImage image;
    struct Visit {
        // A second picture after a seek checks that decoding carries on properly from where the
        // seek landed, not just that the first picture is right.
        double seekTo;
        std::vector<std::pair<double, int>> pictures;  // (seconds, frame)
    };
    // The order matters because one sampler makes all the visits: forward, back, back to the very
    // start, then forward to the last frame. 1.35 s is frame 33.75, so 33 is on screen.
    const Visit visits[] = {
        {1.35, {{1.35, 33}, {1.6, 40}}},
        {0.25, {{0.25, 6}, {0.3, 7}}},
        {0.0, {{0.0, 0}}},
        {1.97, {{1.97, 49}}},
    };
    for (const Visit& visit : visits) {
        sampler.seek(visit.seekTo);
        for (const auto& [seconds, frame] : visit.pictures) {
            ASSERT_TRUE(sampler.pictureAt(seconds, image)) << "at " << seconds;
            EXPECT_EQ(counterOf(image), frame) << "after seeking to " << visit.seekTo;
        }
    }
    EXPECT_FALSE(sampler.pictureAt(2.0, image));
}

TEST_P(VideoSamplerContainerTest, ReportsGeometry) {
    VideoSampler sampler(fixture(GetParam()));
    // The coded size comes from the file; no output size has been set here.
    EXPECT_EQ(sampler.codedWidth(), 64);
    EXPECT_EQ(sampler.codedHeight(), 48);
    EXPECT_NEAR(sampler.displayAspect(), 4.0 / 3.0, 1e-9);
    // MPEG-PS carries no duration: FFmpeg estimates it from the bit rate.
    EXPECT_NEAR(sampler.durationSeconds(), 2.0, 0.5);
}

INSTANTIATE_TEST_SUITE_P(Containers, VideoSamplerContainerTest, ::testing::ValuesIn(kContainers),
                         [](const auto& p) {
                             const std::string name = p.param;
                             // Test names may hold only letters, digits and underscores, so the
                             // dot has to go: "counter.mpg" becomes "mpg".
                             return name.substr(name.find('.') + 1);
                         });

// A second of one colour, in the shared test media as "colour-" and the file's name.
struct ColourCase {
    const char* file;
    std::uint32_t rgb;
    // Largest difference allowed in each channel, in steps of 0 to 255; lossy codecs need more
    // room than PNG.
    int tolerance;
};

class VideoSamplerColourTest : public ::testing::TestWithParam<ColourCase> {};

TEST_P(VideoSamplerColourTest, KeepsTheColour) {
    const ColourCase& c = GetParam();
    const std::string file = fixture(std::string("colour-") + c.file);

    VideoSampler sampler(file);
    sampler.setOutputSize(126, 94);
    RgbImage image;
    ASSERT_TRUE(sampler.pictureAt(0.5, image));
    ASSERT_EQ(image.width, 126);
    ASSERT_EQ(image.height, 94);
    // The four corners and the centre: 125 and 93 are the last column and row, where a scaler that
    // stops short of the edge would show.
    for (const auto& [x, y] : {std::pair{0, 0}, {125, 0}, {63, 47}, {0, 93}, {125, 93}}) {
        EXPECT_TRUE(colourNear(image.at(x, y), c.rgb, c.tolerance)) << "at " << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Codecs, VideoSamplerColourTest,
                         ::testing::Values(ColourCase{"mpeg1.mpg", 0xd02818, 8},
                                           ColourCase{"mpeg4.avi", 0x18c040, 8},
                                           ColourCase{"h264.mkv", 0x2040e0, 8},
                                           // Full-range YUV: read as studio range, light grey would
                                           // come out near white and dark grey near black.
                                           ColourCase{"mjpeg.avi", 0xe0e0e0, 6},
                                           ColourCase{"vp9-full.webm", 0xe0e0e0, 6},
                                           ColourCase{"vp9-full-dark.webm", 0x202020, 6},
                                           ColourCase{"png.mkv", 0x5a3c8c, 1}),
                         [](const auto& p) {
                             std::string name = p.param.file;
                             for (char& ch : name) {
                                 // "vp9-full.webm" becomes "vp9_full_webm"; keeping the extension
                                 // in the name helps to keep the cases distinct.
                                 ch = ch == '.' || ch == '-' ? '_' : ch;
                             }
                             return name;
                         });

TEST(VideoSamplerTest, ChangesPictureWhenTheVideoDoes) {
    for (const char* name : {"redblue.mpg", "redblue.mkv"}) {
        VideoSampler sampler(fixture(name));
        sampler.setOutputSize(16, 12);
        RgbImage image;
        struct Expect {
            double seconds;
            std::uint32_t rgb;
        };
        // The times stay 0.1 s clear of the middle of the clip, so the exact frame of the change
        // is not tested.
        for (const Expect e :
             {Expect{0.0, 0xff0000}, {0.4, 0xff0000}, {0.6, 0x0000ff}, {0.99, 0x0000ff}}) {
            ASSERT_TRUE(sampler.pictureAt(e.seconds, image)) << name << " at " << e.seconds;
            EXPECT_TRUE(colourNear(image.at(8, 6), e.rgb, 12)) << name << " at " << e.seconds;
        }
        // The end is exclusive: the last frame is shown until 1.0 s but not at it.
        EXPECT_FALSE(sampler.pictureAt(1.0, image)) << name;
    }
}

TEST(VideoSamplerTest, AppliesThePixelAspect) {
    struct Case {
        const char* file;
        double aspect;
    };
    // The expected aspect is the coded width times the pixel aspect, over the height. In the last
    // case 64.0 has to come first: 8 / 9 on its own would be integer division and give 0.
    for (const Case c : {Case{"grey-sar1.mkv", 64.0 / 48.0},
                         {"grey-sar2.mkv", 128.0 / 48.0},
                         {"grey-sar8.mkv", 64.0 * 8 / 9 / 48}}) {
        VideoSampler sampler(fixture(c.file));
        EXPECT_NEAR(sampler.displayAspect(), c.aspect, 1e-6) << c.file;
        // The pixel aspect changes only the display aspect; the coded width stays 64.
        EXPECT_EQ(sampler.codedWidth(), 64);
    }
}

// A cut or garbled MPEG file still gives the pictures that survive, and never throws.
TEST(VideoSamplerTest, SkipsWhatIsDamaged) {
    const testsupport::TempDir dir;
    auto file = [&](const char* name) { return (dir / name).string(); };
    const auto intact = testsupport::readFileBytes(fixture("counter.mpg"));
    // The garbled stretch runs from a third of the file for 1500 bytes and is written without a
    // bounds check. At 4000 bytes it would end at 2833, well inside.
    ASSERT_GT(intact.size(), 4000u);

    auto truncated = intact;
    truncated.resize(intact.size() / 2);
    testsupport::writeFileBytes(file("truncated.mpg"), truncated);
    auto garbled = intact;
    for (std::size_t i = intact.size() / 3; i < intact.size() / 3 + 1500; ++i) {
        // The value depends on the position alone, so every run damages the file in the same way.
        garbled[i] = static_cast<std::uint8_t>((i * 2654435761u) >> 11);
    }
    testsupport::writeFileBytes(file("garbled.mpg"), garbled);

    for (const char* name : {"truncated.mpg", "garbled.mpg"}) {
        VideoSampler sampler(file(name));
        sampler.setOutputSize(64, 48);
        RgbImage image;
        int shown = 0;
        int lastFrame = -1;
        // Sixteen times from 0 to 1.875 s. The last falls at 46.875 frames, which is why frame 46
        // is expected from the garbled file below.
        for (int i = 0; i < 16; ++i) {
            // A time without a picture does not end the loop, because later ones may still have
            // one.
            if (sampler.pictureAt(i / 8.0, image)) {
                ++shown;
                lastFrame = counterOf(image);
            }
        }
        EXPECT_GE(shown, 6) << name;
        if (std::string(name) == "garbled.mpg") {
            EXPECT_EQ(lastFrame, 46) << "pictures after the damage come back";
        }
    }
}

TEST(VideoSamplerTest, UnusableFilesThrowSentencesNamingTheFile) {
    const testsupport::TempDir dir;
    auto file = [&](const char* name) { return (dir / name).string(); };
    testsupport::writeFileBytes(file("noise.mpg"), std::vector<std::uint8_t>(4096, 0x5a));
    testsupport::writeFileBytes(file("empty.avi"), {});
    struct Case {
        std::string file;
        std::string says;
    };
    const std::vector<Case> cases = {
        {file("missing.mpg"), "cannot open " + quoted(file("missing.mpg")) + ": No such file"},
        {file("empty.avi"), quoted(file("empty.avi"))},
        {file("noise.mpg"), quoted(file("noise.mpg"))},
        {fixture("sine440-1s.wav"), quoted(fixture("sine440-1s.wav")) + " has no video track"},
    };
    for (const Case& c : cases) {
        // The try block covers opening and the first picture, so a file may be refused at either
        // point.
        try {
            VideoSampler sampler(c.file);
            RgbImage image;
            sampler.pictureAt(0.0, image);
            // Unlike FAIL, this does not leave the test, so the remaining files are still tried.
            ADD_FAILURE() << c.file << " was accepted";
        } catch (const MediaError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace platform::media
