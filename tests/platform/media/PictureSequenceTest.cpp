// The pictures of a sequence, decoded on a thread of their own, against the sampler that
// decodes and scales them on the caller's.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/media/MediaError.h"
#include "platform/media/PictureSequence.h"
#include "platform/media/VideoSampler.h"
#include "tests/platform/media/QuotedFile.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestMedia.h"

namespace platform::media {
namespace {

namespace fs = std::filesystem;

struct Shown {
    double seconds;
    RgbImage image;
};

constexpr int kWidth = 40;
constexpr int kHeight = 30;

std::vector<Shown> sampled(const fs::path& file, double from, int rate) {
    VideoSampler sampler(file);
    sampler.setOutputSize(kWidth, kHeight);
    if (from > 0) {
        sampler.seek(from);
    }
    std::vector<Shown> shown;
    for (long k = 0;; ++k) {
        const double seconds = from + static_cast<double>(k) / rate;
        RgbImage image;
        if (!sampler.pictureAt(seconds, image)) {
            return shown;
        }
        shown.push_back({seconds, std::move(image)});
    }
}

std::vector<Shown> sequenced(const fs::path& file, double from, int rate) {
    PictureSequence pictures(file);
    pictures.start(from, rate, kWidth, kHeight);
    std::vector<Shown> shown;
    for (auto picture = pictures.next(); picture.image != nullptr; picture = pictures.next()) {
        shown.push_back({picture.seconds, *picture.image});
    }
    EXPECT_EQ(pictures.next().image, nullptr) << "the end is not the end";
    return shown;
}

// A cut and a garbled copy of the counter, as VideoSamplerTest damages it.
fs::path damaged(const testsupport::TempDir& dir, const char* name) {
    auto bytes = testsupport::readFileBytes(testsupport::testMedia("counter.mpg"));
    if (std::string(name) == "truncated.mpg") {
        bytes.resize(bytes.size() / 2);
    } else {
        for (std::size_t i = bytes.size() / 3; i < bytes.size() / 3 + 1500; ++i) {
            bytes[i] = static_cast<std::uint8_t>((i * 2654435761u) >> 11);
        }
    }
    testsupport::writeFileBytes(dir / name, bytes);
    return dir / name;
}

// The frames chosen, their times and every pixel: a clip made from the sequence is the clip the
// sampler made. 60 a second outruns 25 frames a second, so frames repeat; -0.1 s comes before
// the first frame, which is shown until its time; 0.5 s is before any seek can land, 1.35 s
// seeks.
TEST(PictureSequence, GivesTheSamplersPicturesAtTheSameTimes) {
    const testsupport::TempDir dir;
    const std::vector<fs::path> videos = {
        testsupport::testMedia("counter.mpg"),
        testsupport::testMedia("counter.mkv"),
        testsupport::testMedia("counter.mp4"),
        testsupport::testMedia("testsrc-pink-5s.mp4"),
        testsupport::testMedia("colours-silent.mkv"),
        testsupport::testMedia("grey-sar1.mkv"),
        damaged(dir, "truncated.mpg"),
        damaged(dir, "garbled.mpg"),
    };
    for (const fs::path& video : videos) {
        for (const double from : {-0.1, 0.0, 0.5, 1.35}) {
            for (const int rate : {8, 60}) {
                const auto expected = sampled(video, from, rate);
                const auto got = sequenced(video, from, rate);
                const std::string where = video.filename().string() + " from " +
                                          std::to_string(from) + " at " + std::to_string(rate);
                ASSERT_EQ(got.size(), expected.size()) << where;
                for (std::size_t i = 0; i < got.size(); ++i) {
                    ASSERT_EQ(got[i].seconds, expected[i].seconds) << where;
                    ASSERT_EQ(got[i].image.width, kWidth) << where;
                    ASSERT_EQ(got[i].image.pixels, expected[i].image.pixels)
                        << where << ", picture " << i;
                }
            }
        }
    }
}

// The decoding thread meets the error; the caller gets it as the sampler would throw it.
TEST(PictureSequence, CarriesTheDecodingThreadsErrorToTheCaller) {
    const testsupport::TempDir dir;
    const fs::path video = testsupport::copyOfTestMedia("counter.mpg", dir.path());
    PictureSequence pictures(video);
    // A start this early opens the file again, by its name.
    fs::remove(video);
    pictures.start(1.0, 8, kWidth, kHeight);
    try {
        pictures.next();
        ADD_FAILURE() << "the lost file went unnoticed";
    } catch (const MediaError& e) {
        EXPECT_NE(std::string(e.what()).find("cannot open " + quoted(video.string())),
                  std::string::npos)
            << e.what();
    }
    EXPECT_EQ(pictures.next().image, nullptr);
}

// The decoding thread runs ahead until its frames are waiting; a caller that stops taking them
// midway must still get the sequence to end.
TEST(PictureSequence, EndsWhereverTheCallerStops) {
    const fs::path video = testsupport::testMedia("counter.mpg");
    for (const int taken : {-1, 0, 1, 2}) {
        PictureSequence pictures(video);
        if (taken < 0) {
            continue;  // never started
        }
        pictures.start(0.0, 8, kWidth, kHeight);
        for (int i = 0; i < taken; ++i) {
            ASSERT_NE(pictures.next().image, nullptr);
        }
    }
}

}  // namespace
}  // namespace platform::media
