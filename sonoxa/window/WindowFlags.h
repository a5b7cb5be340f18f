#pragma once

#include <atomic>
#include <string>

namespace sonoxa {

// The window's state that other threads read without a lock: the workers before each job, the
// skin while it draws, the search thread. Written only by the GUI thread; each value on its
// own is atomic, as the plain integers they replace were by the machine.
class WindowFlags {
  public:
    std::atomic<bool> playing{false};
    std::atomic<bool> continuePlay{false};
    std::atomic<bool> soundOn{true};
    std::atomic<bool> converting{false};
    std::atomic<bool> searching{false};
    std::atomic<bool> urlListShowing{false};
    std::atomic<int> songRows{0};
    std::atomic<int> urlRows{0};
    std::atomic<int> outputFormat{0};  // target type of the prepared batch

    // 0 playing, 2 continue play, 3 sound on, 4 converting, 5 song rows, 6 URL rows, 7 the URL
    // list showing, 8 searching; any other kind 0.
    int GetMainState(int kind) const;
    // 2 song rows, 3 output format; any other kind 0 (kind 1, a window handle, has no
    // counterpart here).
    int GetListInfo(int kind) const;
};

// The tip shown over a button: play/pause says what a click will do.
std::string buttonTipText(int command, const std::string& buttonTip, bool playing, int language);

}  // namespace sonoxa
