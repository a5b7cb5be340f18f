/*
 * Answers numbered state queries from the window's atomic flags and picks the tip text for a
 * button. Each query reads one value, so two queries in a row may describe different moments.
 */
#include "sonoxa/window/WindowFlags.h"

#include "common/abi/CommandIds.h"
#include "sonoxa/skin/SkinHost.h"

namespace sonoxa {

int WindowFlags::GetMainState(int kind) const {
    switch (kind) {
        case kStatePlaying:
            return playing ? 1 : 0;
        case kStateContinuePlay:
            return continuePlay ? 1 : 0;
        case kStateSoundOn:
            return soundOn ? 1 : 0;
        case kStateConverting:
            return converting ? 1 : 0;
        case kStateSongRows:
            // Row counts are returned as they are, while the flags are turned into 1 or 0.
            return songRows;
        case kStateUrlRows:
            return urlRows;
        case kStateUrlListShowing:
            return urlListShowing ? 1 : 0;
        case kStateSearching:
            return searching ? 1 : 0;
        default:
            return 0;
    }
}

int WindowFlags::GetListInfo(int kind) const {
    switch (kind) {
        case kListSongRows:
            return songRows;
        case kListOutputFormat:
            return outputFormat;
        default:
            return 0;
    }
}

std::string buttonTipText(int command, const std::string& buttonTip, bool playing, int language) {
    // Only the play/pause button's tip depends on the state; others keep the text they came with.
    if (command != cmd::kPlayPause) {
        return buttonTip;
    }
    // Any language other than 0 gets the Chinese words.
    if (language == 0) {
        return playing ? "Pause" : "Play";
    }
    return playing ? "暂停" : "播放";
}

}  // namespace sonoxa
