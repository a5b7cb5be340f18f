/*
 * Decides which skin buttons are enabled or lit from one snapshot of the main window.
 * ControlState::query asks the host for each value once, and the rules then read that copy alone,
 * so buttons judged with the same snapshot cannot disagree about the state.
 */
#include "sonoxa/skin/ButtonRules.h"

#include <algorithm>
#include <array>

#include "common/abi/CommandIds.h"
#include "sonoxa/skin/SkinHost.h"

namespace sonoxa {

namespace {

template <std::size_t N>
bool among(int command, const std::array<int, N>& commands) {
    return std::find(commands.begin(), commands.end(), command) != commands.end();
}

constexpr std::array kEnabledWhileConverting{
    cmd::kHelp,         cmd::kPlayPause,      cmd::kStop,        cmd::kSound,
    cmd::kContinuePlay, cmd::kStopConversion, cmd::kMinimize,    cmd::kClose,
    cmd::kVolumeSlider, cmd::kSeekBack,       cmd::kSeekForward, cmd::kLanguageMenu};

constexpr std::array kEnabledWithEmptyList{cmd::kAddFiles,     cmd::kSearch,      cmd::kOpenList,
                                           cmd::kOptions,      cmd::kHelp,        cmd::kSound,
                                           cmd::kContinuePlay, cmd::kMinimize,    cmd::kClose,
                                           cmd::kVolumeSlider, cmd::kLanguageMenu};

}  // namespace

ControlState ControlState::query(SkinHost& host) {
    ControlState s;
    s.playing = host.mainState(kStatePlaying) != 0;
    s.continuePlay = host.mainState(kStateContinuePlay) != 0;
    s.soundOn = host.mainState(kStateSoundOn) != 0;
    s.converting = host.mainState(kStateConverting) != 0;
    s.searching = host.mainState(kStateSearching) != 0;
    s.songRows = host.mainState(kStateSongRows);
    s.urlRows = host.mainState(kStateUrlRows);
    s.urlListShowing = host.mainState(kStateUrlListShowing) != 0;
    s.outputFormat = host.listInfo(kListOutputFormat);
    return s;
}

bool IsButtonEnabled(int command, const ControlState& s) {
    // The order of the tests is their precedence: the position slider follows playback even while
    // converting, and converting then outranks the row counts.
    if (command == cmd::kPositionSlider) {
        return s.playing;
    }
    if (s.converting) {
        return among(command, kEnabledWhileConverting);
    }
    // The second condition keeps the way back open: with the URL list showing but emptied, the
    // switch to the songs stays enabled.
    if (command == cmd::kShowSongList || command == cmd::kShowUrlList) {
        return s.urlRows > 0 || s.urlListShowing;
    }
    // Only the list in view counts: with 3 songs, no URLs and the URL list showing, this is 0 and
    // the empty-list commands apply.
    const int visibleRows = s.urlListShowing ? s.urlRows : s.songRows;
    if (visibleRows > 0) {
        // A command unknown to these rules is enabled here, but disabled while converting or with
        // an empty list.
        return command != cmd::kStopConversion && command != cmd::kProgressSlider;
    }
    return among(command, kEnabledWithEmptyList);
}

bool IsButtonOn(int command, const ControlState& s) {
    switch (command) {
        case cmd::kSearch:
            return s.searching;
        case cmd::kPlayPause:
            return s.playing;
        case cmd::kSound:
            return s.soundOn;
        case cmd::kContinuePlay:
            return s.continuePlay;
        default:
            return false;
    }
}

bool IsMomentary(int command) {
    // Must name the same four commands as IsButtonOn; a new toggle belongs in both.
    return command != cmd::kSearch && command != cmd::kPlayPause && command != cmd::kSound &&
           command != cmd::kContinuePlay;
}

int conversionButton(int outputFormat) {
    switch (outputFormat) {
        case kFormatMp3:
            return cmd::kToMp3;
        case kFormatWav:
            return cmd::kToWav;
        case kFormatWma:
            return cmd::kToWma;
        case kFormatRa:
            return cmd::kToRa;
        case kFormatDac:
            return cmd::kToDac;
        default:
            return 0;
    }
}

}  // namespace sonoxa
