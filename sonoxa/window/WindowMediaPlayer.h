#pragma once

#include <functional>
#include <string>

#include "platform/desktop/MediaPlayerSeam.h"
#include "platform/desktop/MprisService.h"
#include "platform/desktop/SongDescriptions.h"
#include "sonoxa/skin/SkinHost.h"

namespace sonoxa {

class MixerSeam;
class PreviewControl;
class PreviewPlayerSeam;
class SongLists;
class WindowFlags;

// The name and description the window's preview takes on the bus.
platform::desktop::MprisIdentity windowMprisIdentity();

// What the desktop's calls do to the window: what its buttons and its volume slider do.
struct WindowMediaSteps {
    // The command of the skin's button, run as its click would be: only while the button is
    // enabled (Next and Previous are gray while a batch runs).
    std::function<void(int command)> runCommand;
    std::function<bool(int command)> enabled;
    // The mixer at that volume, the slider's thumb put there.
    std::function<void(MasterVolume)> setVolume;
    std::function<void()> raise;
};

// The window's preview as the desktop's media controls see and drive it: the shown list's
// song at the play index, the preview's heard position, the mixer's volume. GUI thread.
class WindowMediaPlayer : public platform::desktop::MediaPlayerSeam {
  public:
    WindowMediaPlayer(const SongLists& lists, const WindowFlags& flags,
                      const PreviewControl& preview, PreviewPlayerSeam& player, MixerSeam& mixer,
                      WindowMediaSteps steps);

    platform::desktop::PlayerState state() override;
    std::int64_t positionMicroseconds() override;
    void play() override;
    void pause() override;
    void playPause() override;
    void stop() override;
    void next() override;
    void previous() override;
    void seekTo(std::int64_t microseconds) override;
    void setVolume(double volume) override;
    void raise() override;

  private:
    platform::desktop::PlaybackStatus status() const;
    // The row that plays or is paused, as its list describes it; nothing while stopped.
    std::optional<platform::desktop::MediaTrack> currentTrack();

    const SongLists& lists_;
    const WindowFlags& flags_;
    const PreviewControl& preview_;
    PreviewPlayerSeam& player_;
    MixerSeam& mixer_;
    WindowMediaSteps steps_;
    platform::desktop::SongDescriptions files_;
};

}  // namespace sonoxa
