/*
 * Checks the rules that turn a ControlState into the look of the skin's buttons and sliders: which
 * commands are enabled, and which toggles are shown as on. The enabling test runs every command
 * against a full expected set for each state, so a command wrongly enabled fails just as one
 * wrongly disabled does. The expected sets are built from a few base sets plus the commands that a
 * state adds. The last test covers the step before the rules, where the state is filled from the
 * host's answers, and the mapping from output format to button.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "sonoxa/skin/ButtonRules.h"
#include "tests/sonoxa/skin/SkinTestKit.h"

namespace {

using sonoxa::ControlState;

// Every command a skin button or slider can carry.
std::vector<int> allCommands() {
    std::vector<int> all;
    for (int c = 50050; c <= 50072; ++c) {
        all.push_back(c);
    }
    all.insert(all.end(), {51000, 51001, 51002, 51008, 51009});
    return all;
}

std::set<int> range(int first, int last) {
    std::set<int> s;
    for (int c = first; c <= last; ++c) {
        s.insert(c);
    }
    return s;
}

// Union of two sets. The left one is taken by value, so the shared constants stay unchanged when a
// case extends them.
std::set<int> operator+(std::set<int> a, const std::set<int>& b) {
    a.insert(b.begin(), b.end());
    return a;
}

// `enabled` is the complete list for the state; a command left out of it is expected to be
// disabled.
struct EnableCase {
    const char* name;
    ControlState state;
    std::set<int> enabled;
};

// Sets only the fields that the enabling cases vary; the others keep ControlState's defaults.
ControlState state(bool playing, bool converting, int songRows, int urlRows, bool urlShowing) {
    ControlState s;
    s.playing = playing;
    s.converting = converting;
    s.songRows = songRows;
    s.urlRows = urlRows;
    s.urlListShowing = urlShowing;
    return s;
}

// Conversion overrides the row rules: the "converting" case has rows in both lists, yet the list
// switches 50071 and 50072 stay disabled.
const std::set<int> kWhileConverting{50055, 50062, 50063, 50066, 50067, 50068,
                                     50069, 50070, 51001, 51008, 51009};
const std::set<int> kEmptyList{50050, 50051, 50052, 50054, 50055,
                               50066, 50067, 50069, 50070, 51001};
// With rows: everything but stop-conversion, the progress slider, the list switches and the
// position slider (those follow their own rules).
const std::set<int> kWithRows =
    range(50050, 50067) + range(50069, 50070) + std::set<int>{51001, 51008, 51009};

class ButtonEnabling : public testing::TestWithParam<EnableCase> {};

TEST_P(ButtonEnabling, EnablesExactlyTheListedCommands) {
    const EnableCase& c = GetParam();
    for (int command : allCommands()) {
        EXPECT_EQ(sonoxa::IsButtonEnabled(command, c.state), c.enabled.count(command) == 1)
            << command;
    }
}

// The rows that count are those of the list on show: five songs behind an empty URL list still
// give kEmptyList. The switches 50071 and 50072 need URL rows or the URL list showing, and 51000
// needs playback, even during a conversion. 51002 is in none of the sets, so it must be disabled
// in all eight states.
INSTANTIATE_TEST_SUITE_P(
    States, ButtonEnabling,
    testing::Values(EnableCase{"converting", state(false, true, 4, 2, false), kWhileConverting},
                    EnableCase{"converting_and_playing", state(true, true, 4, 0, false),
                               kWhileConverting + std::set<int>{51000}},
                    EnableCase{"empty_song_list", state(false, false, 0, 0, false), kEmptyList},
                    EnableCase{"empty_song_list_url_rows", state(false, false, 0, 3, false),
                               kEmptyList + std::set<int>{50071, 50072}},
                    EnableCase{"songs", state(false, false, 2, 0, false), kWithRows},
                    EnableCase{"songs_playing", state(true, false, 2, 0, false),
                               kWithRows + std::set<int>{51000}},
                    EnableCase{"empty_url_list_showing_over_songs", state(false, false, 5, 0, true),
                               kEmptyList + std::set<int>{50071, 50072}},
                    EnableCase{"url_list_showing_with_rows", state(false, false, 0, 1, true),
                               kWithRows + std::set<int>{50071, 50072}}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST(ButtonRules, TogglesFollowTheirFlags) {
    ControlState s;
    // Cleared by hand, while the other flags keep their defaults; the first loop needs them all
    // off.
    s.soundOn = false;
    for (int command : allCommands()) {
        EXPECT_FALSE(sonoxa::IsButtonOn(command, s)) << command;
    }
    s.searching = s.playing = s.soundOn = s.continuePlay = true;
    for (int command : allCommands()) {
        const bool toggle =
            command == 50051 || command == 50062 || command == 50066 || command == 50067;
        EXPECT_EQ(sonoxa::IsButtonOn(command, s), toggle) << command;
        EXPECT_EQ(sonoxa::IsMomentary(command), !toggle) << command;
    }
}

TEST(ButtonRules, TheStateIsReadThroughTheWindowsQueries) {
    skintest::RecordingHost host;
    // Among these answers only query 3 is zero, matching soundOn, and the row counts 7 and 3
    // differ so that swapping the two lists would show.
    host.state = {{0, 1}, {2, 1}, {3, 0}, {4, 1}, {5, 7}, {6, 3}, {7, 1}, {8, 1}};
    host.outputFormat = 6;
    const ControlState s = ControlState::query(host);
    EXPECT_TRUE(s.playing && s.continuePlay && s.converting && s.searching && s.urlListShowing);
    EXPECT_FALSE(s.soundOn);
    EXPECT_EQ(s.songRows, 7);
    EXPECT_EQ(s.urlRows, 3);
    EXPECT_EQ(s.outputFormat, 6);
    // The mapping does not rise with the format: 2 and 3 give 50057 and 50056, and 4 and 5 are
    // crossed the same way, so adding a fixed offset would pick the wrong button. A result of 0
    // means the format has no button.
    EXPECT_EQ(sonoxa::conversionButton(2), 50057);
    EXPECT_EQ(sonoxa::conversionButton(3), 50056);
    EXPECT_EQ(sonoxa::conversionButton(4), 50059);
    EXPECT_EQ(sonoxa::conversionButton(5), 50058);
    EXPECT_EQ(sonoxa::conversionButton(6), 50060);
    EXPECT_EQ(sonoxa::conversionButton(1), 0);
}

}  // namespace
