#pragma once

#include <functional>

namespace sonoxa {

class PreviewPlayerSeam;
class SongLists;
class WindowFlags;

// Play, pause, stop, previous and next over the shown list, and what a song's end does. The
// play state is the window's flags and the pause below. GUI thread.
class PreviewControl {
  public:
    // drawPlayButton: the play button's look after a start from the menu (Down) or a stop
    // (Normal); the stop also puts the position slider back to its start.
    PreviewControl(SongLists& lists, WindowFlags& flags, PreviewPlayerSeam& player,
                   std::function<void(int look)> drawPlayButton,
                   std::function<void()> rewindPositionSlider);

    // 50062. False when the command ends without the final refresh (a resumed pause).
    bool playPause();
    // 40014.
    void playSelected();
    // 50063.
    void Stop();
    // 50064, 50065 and a song's end: playing first, then the previous or next song.
    void PlayPrevious();
    void PlayNext();

    bool paused() const { return paused_; }

  private:
    void step(int direction);
    // Starts the row's song; a song that cannot start stops the play state.
    bool playRow(int row);

    SongLists& lists_;
    WindowFlags& flags_;
    PreviewPlayerSeam& player_;
    std::function<void(int)> drawPlayButton_;
    std::function<void()> rewindPositionSlider_;
    bool paused_ = false;
};

}  // namespace sonoxa
