/*
 * Drives the media player model with a scripted player and checks both directions: what the model
 * asks of the player, and which changes it reports from one poll to the next. The time is an
 * argument of poll, so cases that depend on the clock run without waiting. The fixture starts each
 * test with a ten-second song playing at four seconds and already polled once. Cases within a test
 * share one model, so the loops reset the recorded results or poll a chosen state before they
 * check.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/desktop/MprisModel.h"

namespace platform::desktop {
namespace {

using namespace std::chrono_literals;
// Positions, lengths and offsets are in microseconds, while the times given to poll are chrono
// values.
constexpr std::int64_t kSecond = 1'000'000;

// The player as the model reads it, and what the model asked of it.
class PlayerScript : public MediaPlayerSeam {
  public:
    PlayerState now;
    std::int64_t position = 0;
    std::vector<std::string> calls;
    // -1 stands for "not asked" here and in volumeSet, since no accepted position or volume is
    // negative.
    std::int64_t seekedTo = -1;
    double volumeSet = -1;

    PlayerState state() override { return now; }
    std::int64_t positionMicroseconds() override { return position; }
    void play() override { calls.emplace_back("play"); }
    void pause() override { calls.emplace_back("pause"); }
    void playPause() override { calls.emplace_back("playPause"); }
    void stop() override { calls.emplace_back("stop"); }
    void next() override { calls.emplace_back("next"); }
    void previous() override { calls.emplace_back("previous"); }
    // The target is only recorded. The position stays where it is until the test moves it, as in
    // the test of short seeks below.
    void seekTo(std::int64_t microseconds) override { seekedTo = microseconds; }
    void setVolume(double volume) override { volumeSet = volume; }
    void raise() override { calls.emplace_back("raise"); }
};

// All songs share a title and URL, so only the index and the length tell two of them apart. A
// length of 0 stands for a song that cannot be seeked in.
MediaTrack song(int index, std::int64_t length = 10 * kSecond) {
    return {
        .index = index, .title = "song", .url = "file:///song.wav", .lengthMicroseconds = length};
}

PlayerState playing(MediaTrack track) {
    return {.status = PlaybackStatus::Playing,
            .track = track,
            .canGoNext = true,
            .canGoPrevious = true,
            .canPlay = true};
}

class MprisModelTest : public ::testing::Test {
  protected:
    // The body runs after all members are built, so start_ is ready although it is declared last.
    // This first poll becomes the state that the next one is compared with.
    MprisModelTest() {
        player_.now = playing(song(0));
        player_.position = 4 * kSecond;
        model_.poll(start_);
    }
    PlayerScript player_;
    MprisModel model_{player_};
    const MprisModel::Clock::time_point start_{};
};

TEST_F(MprisModelTest, SeekMovesFromThePositionStopsAtTheStartAndPassesTheEndToNext) {
    // From 4 s in a 10 s song, -9 s would give -5 s and is held at 0, while +6 s lands on the end
    // and is still a seek. One microsecond more asks for the next song instead. The largest offset
    // would overflow if it were simply added to the position.
    const struct {
        const char* what;
        std::int64_t offset;
        std::int64_t seekedTo;  // -1: none
        bool next;
    } cases[] = {
        {"forward", 3 * kSecond, 7 * kSecond, false},
        {"back", -1 * kSecond, 3 * kSecond, false},
        {"back past the start", -9 * kSecond, 0, false},
        {"to the end exactly", 6 * kSecond, 10 * kSecond, false},
        {"past the end", 6 * kSecond + 1, -1, true},
        {"the largest offset", std::numeric_limits<std::int64_t>::max(), -1, true},
        {"the smallest offset", std::numeric_limits<std::int64_t>::min(), 0, false},
    };
    for (const auto& c : cases) {
        player_.seekedTo = -1;
        player_.calls.clear();
        model_.seek(c.offset);
        EXPECT_EQ(player_.seekedTo, c.seekedTo) << c.what;
        EXPECT_EQ(player_.calls == std::vector<std::string>{"next"}, c.next) << c.what;
    }
}

TEST_F(MprisModelTest, SetPositionIgnoresAStaleTrackAndPositionsOutsideTheSong) {
    // Unlike seek, a position outside the song is dropped: it is neither clamped nor turned into
    // next. A request naming another track is dropped too, so one sent just before a song change
    // cannot move the new song.
    const struct {
        const char* what;
        std::string track;
        std::int64_t position;
        std::int64_t seekedTo;
    } cases[] = {
        {"the current track", trackId(0), 2 * kSecond, 2 * kSecond},
        {"its end", trackId(0), 10 * kSecond, 10 * kSecond},
        {"a stale track", trackId(1), 2 * kSecond, -1},
        {"no track id", "/org/mpris/MediaPlayer2/TrackList/NoTrack", 0, -1},
        {"before the start", trackId(0), -1, -1},
        {"past the end", trackId(0), 10 * kSecond + 1, -1},
    };
    for (const auto& c : cases) {
        player_.seekedTo = -1;
        model_.setPosition(c.track, c.position);
        EXPECT_EQ(player_.seekedTo, c.seekedTo) << c.what;
    }
}

TEST_F(MprisModelTest, NothingSeeksWithoutATrackOrALength) {
    // The second state has a song of length 0. Any forward seek would lie past such an end, yet it
    // must not be taken as a wish for the next song, hence the check that no call was made.
    for (const PlayerState& state : {PlayerState{}, playing(song(0, 0))}) {
        player_.now = state;
        model_.poll(start_ + 100ms);
        model_.seek(kSecond);
        model_.setPosition(trackId(0), kSecond);
        EXPECT_EQ(player_.seekedTo, -1);
        EXPECT_TRUE(player_.calls.empty());
    }
}

TEST_F(MprisModelTest, VolumesAreClampedAndNanRefused) {
    // Infinity is clamped like any large number, but NaN compares false with everything and would
    // slip through a clamp, so it has to be refused before the player is asked.
    const struct {
        double asked;
        bool taken;
        double set;
    } cases[] = {
        {0.5, true, 0.5},
        {0.0, true, 0.0},
        {1.0, true, 1.0},
        {-0.2, true, 0.0},
        {7.0, true, 1.0},
        {std::numeric_limits<double>::infinity(), true, 1.0},
        {std::numeric_limits<double>::quiet_NaN(), false, -1},
    };
    for (const auto& c : cases) {
        player_.volumeSet = -1;
        EXPECT_EQ(model_.setVolume(c.asked), c.taken) << c.asked;
        EXPECT_EQ(player_.volumeSet, c.set) << c.asked;
    }
}

TEST_F(MprisModelTest, APollNamesThePropertiesThatChanged) {
    using Names = std::vector<std::string>;
    PlayerState paused = playing(song(0));
    paused.status = PlaybackStatus::Paused;
    PlayerState quieter = playing(song(0));
    quieter.volume = 0.5;
    PlayerState lastSong = playing(song(1));
    lastSong.canGoNext = false;
    // CanSeek follows from the length, so a song of length 0 loses it together with its metadata.
    // Volume is missing from the stopped case because a default PlayerState has the same volume as
    // playing() gives.
    const struct {
        const char* what;
        PlayerState state;
        Names changed;
    } cases[] = {
        {"nothing", playing(song(0)), {}},
        {"paused", paused, {"PlaybackStatus"}},
        {"volume", quieter, {"Volume"}},
        {"another song, the last", lastSong, {"Metadata", "CanGoNext"}},
        {"a song without a length", playing(song(0, 0)), {"Metadata", "CanSeek"}},
        {"stopped",
         PlayerState{},
         {"PlaybackStatus", "Metadata", "CanGoNext", "CanGoPrevious", "CanPlay", "CanPause",
          "CanSeek"}},
    };
    for (const auto& c : cases) {
        // The model compares with its latest poll, so each case goes back to the common state
        // first. The names are compared as a vector, which fixes their order as well.
        player_.now = playing(song(0));
        model_.poll(start_);
        player_.now = c.state;
        EXPECT_EQ(model_.poll(start_).properties, c.changed) << c.what;
    }
}

TEST_F(MprisModelTest, AJumpOfThePositionIsASeekButPlayingOnIsNot) {
    // While playing, the position is expected to advance with the clock: 2000 ms after 4 s it
    // should be 6 s, and 5.5 s is near enough. After 100 ms, 8 s is 3.9 s ahead and 1 s is 3.1 s
    // behind, so both are jumps. The last case could have played from 4 s to 7 s before it was
    // paused within the 5 s.
    const struct {
        const char* what;
        PlaybackStatus status;
        std::chrono::milliseconds later;
        std::int64_t position;
        bool seeked;
    } cases[] = {
        {"played on", PlaybackStatus::Playing, 2000ms, 6 * kSecond, false},
        {"a little behind the clock", PlaybackStatus::Playing, 2000ms, 5'500'000, false},
        {"jumped ahead", PlaybackStatus::Playing, 100ms, 8 * kSecond, true},
        {"jumped back", PlaybackStatus::Playing, 100ms, 1 * kSecond, true},
        {"paused and moved", PlaybackStatus::Paused, 5000ms, 7 * kSecond, false},
    };
    for (const auto& c : cases) {
        player_.now = playing(song(0));
        player_.position = 4 * kSecond;
        model_.poll(start_);
        player_.now.status = c.status;
        player_.position = c.position;
        const auto changes = model_.poll(start_ + c.later);
        EXPECT_EQ(changes.seekedTo.has_value(), c.seeked) << c.what;
    }
    // Paused on both polls, any move is a jump.
    player_.now.status = PlaybackStatus::Paused;
    // The last case left the position at 7 s, and this poll makes that the paused reference. A
    // playing song could have reached 9 s in the 5 s that follow, a paused one could not.
    model_.poll(start_);
    player_.position = 9 * kSecond;
    EXPECT_EQ(model_.poll(start_ + 5000ms).seekedTo, 9 * kSecond);
}

TEST_F(MprisModelTest, ASeekCallIsToldAtTheNextPollHoweverShort) {
    // A tenth of a second is too small to stand out from ordinary playing, so the model has to
    // remember the call itself. It reports the position it reads at the next poll, once only, as
    // the second poll shows.
    model_.seek(100'000);
    player_.position = 4'100'000;
    EXPECT_EQ(model_.poll(start_).seekedTo, 4'100'000);
    EXPECT_FALSE(model_.poll(start_).seekedTo);
    // A new song starting at its beginning is new metadata, not a seek.
    player_.now = playing(song(1));
    // Within one song, this fall from 4.1 s to 0 would count as a jump back.
    player_.position = 0;
    const auto changes = model_.poll(start_);
    EXPECT_FALSE(changes.seekedTo);
    EXPECT_EQ(changes.properties, std::vector<std::string>{"Metadata"});
}

}  // namespace
}  // namespace platform::desktop
