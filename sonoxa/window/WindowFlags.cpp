#include "sonoxa/window/WindowFlags.h"

#include "sonoxa/abi/CommandIds.h"

namespace sonoxa {

int WindowFlags::GetMainState(int kind) const {
    switch (kind) {
        case 0:
            return playing ? 1 : 0;
        case 2:
            return continuePlay ? 1 : 0;
        case 3:
            return soundOn ? 1 : 0;
        case 4:
            return converting ? 1 : 0;
        case 5:
            return songRows;
        case 6:
            return urlRows;
        case 7:
            return urlListShowing ? 1 : 0;
        case 8:
            return searching ? 1 : 0;
        default:
            return 0;
    }
}

int WindowFlags::GetListInfo(int kind) const {
    switch (kind) {
        case 2:
            return songRows;
        case 3:
            return outputFormat;
        default:
            return 0;
    }
}

std::string ButtonTipText(int command, const std::string& buttonTip, bool playing, int language) {
    if (command != cmd::kPlayPause) {
        return buttonTip;
    }
    if (language == 0) {
        return playing ? "Pause" : "Play";
    }
    return playing ? "暂停" : "播放";
}

}  // namespace sonoxa
