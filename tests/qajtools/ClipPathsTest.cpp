// The clip's sound and picture paths: how they run together, and that running them together
// makes the same clip, byte for byte, as running them one after the other.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include "qajtools/cli/ClipPaths.h"
#include "qajtools/cli/HeadlessClipMaker.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestMedia.h"

namespace {

namespace fs = std::filesystem;
using qaj::cli::ClipPath;
using qaj::cli::PathOrder;

// A path that does nothing until it is told to stop; without the stop the test never ends.
void waitForStop(const std::stop_token& stop) {
    while (!stop.stop_requested()) {
        std::this_thread::yield();
    }
    // The stop is already requested at this point. Whatever this call raises must not take the
    // place of the other path's real failure.
    qaj::cli::throwIfStopped(stop);
}

TEST(ClipPaths, AFailureStopsTheOtherPathAndReachesTheCaller) {
    const ClipPath fails = [](std::stop_token) { throw std::runtime_error("broken"); };
    const ClipPath waits = waitForStop;
    struct Case {
        // These are references, so the two named ClipPath objects above have to outlive the cases.
        const ClipPath& first;
        const ClipPath& second;
    };
    // The failure is tried in both positions, since either path may be the one left waiting for
    // the stop.
    for (const Case& c : {Case{fails, waits}, Case{waits, fails}}) {
        try {
            qaj::cli::runClipPaths(PathOrder::Concurrent, c.first, c.second);
            ADD_FAILURE() << "no failure reached the caller";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "broken");
        }
    }
}

TEST(ClipPaths, BothFailingReportsTheFirstAsTheSerialOrderWould) {
    // Which path throws first depends on thread timing, so the run is repeated. The caller must
    // see "first" even when the second path happened to fail earlier.
    for (int run = 0; run < 20; ++run) {
        try {
            qaj::cli::runClipPaths(
                PathOrder::Concurrent, [](std::stop_token) { throw std::runtime_error("first"); },
                [](std::stop_token) { throw std::runtime_error("second"); });
            ADD_FAILURE() << "no failure reached the caller";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "first");
        }
    }
}

TEST(ClipPaths, EveryOrderRunsBothPathsToTheirEnds) {
    for (const PathOrder order :
         {PathOrder::Concurrent, PathOrder::FirstThenSecond, PathOrder::SecondThenFirst}) {
        // Atomic, because in the concurrent order both paths may add to it at the same moment.
        std::atomic<int> ran{0};
        std::atomic<bool> firstDone{false};
        bool firstWasDone = false;  // written by the second path only, read after the joins
        qaj::cli::runClipPaths(
            order,
            [&](std::stop_token stop) {
                // With no failure on either side, a path must not find its token already stopped.
                EXPECT_FALSE(stop.stop_requested());
                firstDone = true;
                ++ran;
            },
            [&](std::stop_token) {
                firstWasDone = firstDone;
                ++ran;
            });
        EXPECT_EQ(ran, 2);
        // When the paths run together, either value of firstWasDone is right, so it is checked
        // only for the serial orders: true for FirstThenSecond, false for SecondThenFirst.
        if (order != PathOrder::Concurrent) {
            EXPECT_EQ(firstWasDone, order == PathOrder::FirstThenSecond);
        }
    }
}

// Runs the whole clip maker with TMPDIR pointed at an empty folder of the test's own, so that any
// temporary file left behind can be seen. `dir` is declared before `scratch` because `scratch` is
// built from it.
class ClipMakerPaths : public testing::Test {
  protected:
    testsupport::TempDir dir;
    fs::path scratch = dir / "tmp";

    void SetUp() override {
        fs::create_directories(scratch);
        setenv("TMPDIR", scratch.c_str(), 1);
    }
    void TearDown() override { unsetenv("TMPDIR"); }

    fs::path video(const std::string& name, const std::string& media) {
        return testsupport::copyOfTestMedia(media, dir.path(), name);
    }

    // What one run left: its exit code, its error text and the bytes of the clip. `clip` stays
    // empty if no output file exists.
    struct Made {
        int code;
        std::string errors;
        std::vector<std::uint8_t> clip;
    };
    // Takes the options by value, so setting the output path here does not change the caller's
    // set, which is used again for the next order.
    Made make(const fs::path& app, PathOrder order, qaj::cli::MakeClipOptions options,
              const fs::path& output) {
        options.output = output.string();
        fs::remove(output);  // a clip of an earlier run must not pass for this one's
        testing::internal::CaptureStderr();
        const int code = qaj::cli::HeadlessClipMaker(app, order).run(options);
        // GetCapturedStderr also ends the capture, so later test output goes to the real stderr
        // again.
        Made made{code, testing::internal::GetCapturedStderr(), {}};
        if (fs::exists(output)) {
            made.clip = testsupport::readFileBytes(output);
        }
        // Checked after failed runs as well as good ones, since make() is the one way these tests
        // start the maker.
        EXPECT_TRUE(fs::is_empty(scratch)) << "temporary files left behind";
        return made;
    }
};

TEST_F(ClipMakerPaths, ConcurrentPathsMakeTheClipsOfEitherSerialOrder) {
    const fs::path tone = video("tone.mpg", "testsrc2-sine700-4s.mpg");
    const fs::path noise = video("noise.mp4", "testsrc-pink-5s.mp4");
    qaj::cli::MakeClipOptions plain;
    plain.video = tone.string();
    // Unlike `plain`, this set also changes the start time, the margins, the channels and the
    // colour, so both paths leave their default settings.
    qaj::cli::MakeClipOptions odd;
    odd.video = noise.string();
    odd.startTime = "00:00:01";
    odd.margins = {7, 0, 3, 11};
    odd.mono = true;
    odd.colorChange = true;

    for (const auto& options : {plain, odd}) {
        // The serial clip is the reference for the other orders. It must succeed and hold bytes
        // first, or two empty results would compare as equal.
        const auto serial =
            make(testsupport::appFolder(), PathOrder::FirstThenSecond, options, dir / "serial.QAJ");
        ASSERT_EQ(serial.code, 0) << serial.errors;
        ASSERT_FALSE(serial.clip.empty());
        EXPECT_EQ(make(testsupport::appFolder(), PathOrder::SecondThenFirst, options,
                       dir / "reversed.QAJ")
                      .clip,
                  serial.clip)
            << options.video;
        // Thread interleaving differs from run to run, so one equal clip would say little.
        for (int run = 0; run < 3; ++run) {
            const auto concurrent = make(testsupport::appFolder(), PathOrder::Concurrent, options,
                                         dir / "concurrent.QAJ");
            EXPECT_EQ(concurrent.code, 0) << concurrent.errors;
            EXPECT_EQ(concurrent.clip, serial.clip) << options.video << " run " << run;
        }
    }
}

TEST_F(ClipMakerPaths, AFailingPathEndsTheRunWithItsReasonAndLeavesNothing) {
    const fs::path good = video("good.mpg", "testsrc2-sine440-30s.mpg");
    const fs::path silent = video("silent.mpg", "testsrc2-30s-silent.mpg");
    const fs::path blind = video("blind.wav", "sine440-30s.wav");
    // An empty folder stands in for the application folder, so the sound path finds no encoder
    // there.
    const fs::path noEncoder = dir / "no-encoder";
    fs::create_directories(noEncoder);

    struct Case {
        fs::path video;
        fs::path app;
        const char* says;
    };
    const Case cases[] = {
        {good, noEncoder, "MP3 encoder"},
        {silent, testsupport::appFolder(), "has no sound track"},
        {blind, testsupport::appFolder(), "has no video track"},
    };
    for (const auto& c : cases) {
        qaj::cli::MakeClipOptions options;
        options.video = c.video.string();
        const auto made = make(c.app, PathOrder::Concurrent, options, dir / "out.QAJ");
        // The exit code alone could come from another fault, so the text must also name the
        // reason, and no clip may remain.
        EXPECT_EQ(made.code, 1) << c.video;
        EXPECT_NE(made.errors.find(c.says), std::string::npos) << made.errors;
        EXPECT_TRUE(made.clip.empty()) << c.video;
    }
}

}  // namespace
