/*
 * Checks MediaPlayback without a window, by polling its position, duration, state and current
 * picture while it plays in real time. The same tests run on a video with sound and on a silent
 * one, since the two take their time from different clocks. Colours tell whether the picture
 * matches the reported position. Files that cannot be played and a loop of hurried calls check
 * that no state is left over.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "qajtools/player/MediaPlayback.h"
#include "tests/qajtools/player/PlayerFixtures.h"

namespace qaj {
namespace {

using namespace std::chrono_literals;
using fixtures::colourAt;
using fixtures::colourNear;
using fixtures::sleepFor;
using fixtures::Video;
using fixtures::videoFile;
using fixtures::waitUntil;

// The centre of the picture on screen; 0 (not opaque) before the first picture.
std::uint32_t centreOf(const MediaPlayback& playback) {
    // Size and pixel are read from one fetched picture, so they belong together even while
    // playback moves on.
    const auto picture = playback.picture();
    return picture ? picture->at(picture->width / 2, picture->height / 2) : 0;
}

// The colour videos, once with sound (the sound output is the clock) and once without (a
// steady clock).
class PlayingTest : public ::testing::TestWithParam<Video> {
  protected:
    void start() {
        playback_.load(videoFile(GetParam()));
        playback_.play();
        ASSERT_TRUE(waitUntil([&] { return playback_.started(); }));
    }
    // Waits on the reported position instead of sleeping, so a slow start does not shift where the
    // following steps begin.
    void playUntil(double seconds) {
        start();
        ASSERT_TRUE(waitUntil([&] { return playback_.position() >= seconds; }));
    }

    MediaPlayback playback_;
};

TEST_P(PlayingTest, AdvancesAtRealTimePaceAndLearnsTheDuration) {
    start();
    ASSERT_TRUE(waitUntil([&] { return playback_.duration() > 0.0; }));
    EXPECT_NEAR(playback_.duration(), 3.0, 0.2);
    const double before = playback_.position();
    // The position is read just before this clock starts and again just after it stops, so the
    // advance may slightly exceed the wall time. The 0.3 seconds allowed below cover that: for a
    // wall time of 1.0 the limit is 1.3.
    const auto wallBefore = std::chrono::steady_clock::now();
    sleepFor(1000ms);
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wallBefore;
    // It moves, and never faster than real time; a starved machine may hold it back.
    const double advance = playback_.position() - before;
    EXPECT_GT(advance, 0.2);
    EXPECT_LT(advance, wall.count() + 0.3);
}

TEST_P(PlayingTest, PictureFollowsTheClockToTheEnd) {
    start();
    int checked = 0;
    while (!playback_.ended()) {
        // Reading the position on both sides of the picture brackets the time at which the picture
        // was taken.
        const double before = playback_.position();
        const std::uint32_t centre = centreOf(playback_);
        const double after = playback_.position();
        // Away from a colour change, the picture must show the colour of that time. The sound
        // may start before the first picture.
        if (centre != 0 && colourAt(before - 0.15) == colourAt(after + 0.15)) {
            EXPECT_TRUE(colourNear(centre, colourAt(before))) << "at " << before << " s";
            ++checked;
        }
        // Ends the test if the video of 3 seconds never reports its end.
        ASSERT_LT(before, 10.0) << "playback does not end";
        sleepFor(50ms);
    }
    // Samples without a picture or near a change are skipped, so this makes sure that enough were
    // really compared.
    EXPECT_GT(checked, 10);
}

TEST_P(PlayingTest, EndHoldsThePositionAndPlayStartsOver) {
    playUntil(0.1);
    // Jumps close to the end, so the test need not wait through the whole video.
    playback_.seek(2.5);
    ASSERT_TRUE(waitUntil([&] { return playback_.ended(); }, 5s));
    const double end = playback_.position();
    EXPECT_GE(end, 2.9);
    EXPECT_TRUE(colourNear(centreOf(playback_), fixtures::kBlue));
    sleepFor(300ms);
    // Exact equality is intended: after the end the position is held, no longer taken from a
    // running clock.
    EXPECT_EQ(playback_.position(), end);
    EXPECT_TRUE(playback_.started());

    playback_.play();
    // Read directly after play(), so the ended state and the old position must be gone by the time
    // the call returns.
    EXPECT_FALSE(playback_.ended());
    EXPECT_LT(playback_.position(), 1.0);
    EXPECT_TRUE(waitUntil([&] { return playback_.position() > 0.3; }));
}

TEST_P(PlayingTest, PauseHoldsThePositionAndPlayGoesOn) {
    playUntil(0.5);
    playback_.pause();
    const double held = playback_.position();
    sleepFor(500ms);
    // Half a second has passed, ten times the tolerance, so a clock that kept running would be
    // noticed.
    EXPECT_NEAR(playback_.position(), held, 0.05);
    playback_.play();
    EXPECT_TRUE(waitUntil([&] { return playback_.position() > held + 0.3; }, 3s));
}

TEST_P(PlayingTest, SeekJumpsWhilePlayingAndWhilePaused) {
    playUntil(0.2);
    playback_.seek(2.2);
    // The position jumps at once, but the picture has to be decoded first, hence the wait on the
    // next line.
    EXPECT_GE(playback_.position(), 2.2);
    EXPECT_TRUE(waitUntil([&] { return colourNear(centreOf(playback_), fixtures::kBlue); }));
    EXPECT_LT(playback_.position(), 3.1);

    playback_.pause();
    // Moves backwards, from blue to green, so the picture already on screen cannot satisfy the
    // check.
    playback_.seek(1.3);
    // A paused player shows the picture it was moved to, and stays there.
    EXPECT_TRUE(waitUntil([&] { return colourNear(centreOf(playback_), fixtures::kGreen); }));
    sleepFor(300ms);
    EXPECT_NEAR(playback_.position(), 1.3, 0.05);
}

TEST_P(PlayingTest, StopForgetsThePositionAndPlayStartsOver) {
    playUntil(0.5);
    // Unlike reaching the end, which keeps position, picture and started state, a stop clears all
    // three.
    playback_.stop();
    EXPECT_FALSE(playback_.started());
    EXPECT_EQ(playback_.position(), 0.0);
    EXPECT_EQ(playback_.picture(), nullptr);
    playback_.play();
    ASSERT_TRUE(waitUntil([&] { return playback_.started(); }));
    EXPECT_LT(playback_.position(), 1.0);
}

INSTANTIATE_TEST_SUITE_P(Colours, PlayingTest,
                         ::testing::Values(Video::ColoursWithSound, Video::ColoursSilent),
                         fixtures::VideoName());

class UnplayableTest : public ::testing::TestWithParam<Video> {};

// Seek, pause and a second play after the failed load must not make the player look started or
// leave a duration or picture. The first sleep gives the file time to be opened and to fail.
TEST_P(UnplayableTest, NeverStarts) {
    MediaPlayback playback;
    playback.load(videoFile(GetParam()));
    playback.play();
    sleepFor(1500ms);
    playback.seek(1.0);
    playback.pause();
    playback.play();
    sleepFor(300ms);
    EXPECT_FALSE(playback.started());
    EXPECT_FALSE(playback.ended());
    EXPECT_EQ(playback.duration(), 0.0);
    EXPECT_EQ(playback.picture(), nullptr);
    playback.stop();
    EXPECT_EQ(playback.position(), 0.0);
}

INSTANTIATE_TEST_SUITE_P(Files, UnplayableTest,
                         ::testing::Values(Video::Noise, Video::Pipe, Video::Missing),
                         fixtures::VideoName());

TEST(MediaPlaybackStress, StartsStopsAndReloadsInALoop) {
    const Video videos[] = {Video::ColoursWithSound, Video::Noise, Video::ColoursSilent,
                            Video::Missing};
    MediaPlayback playback;
    // The remainders vary how far loading has come when the next call arrives. Round 6 loads the
    // silent video, sleeps 30 ms, seeks to 1.6 and pauses; round 7 then loads the missing file
    // over it without a stop. Pauses fall in even rounds, which are the ones with playable videos.
    for (int round = 0; round < 40; ++round) {
        playback.load(videoFile(videos[round % 4]));
        playback.play();
        sleepFor(std::chrono::milliseconds(round % 7 * 5));
        if (round % 3 == 0) {
            playback.seek(round % 4 * 0.8);
        }
        if (round % 2 == 0) {
            playback.pause();
        }
        if (round % 5 == 0) {
            playback.stop();
        }
    }
    // The same object must play normally after the loop, with no pause or seek carried over from
    // an earlier round.
    playback.load(videoFile(Video::ColoursSilent));
    playback.play();
    EXPECT_TRUE(waitUntil([&] { return playback.position() > 0.3; }));
}

}  // namespace
}  // namespace qaj
