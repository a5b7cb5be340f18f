#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "platform/desktop/MediaPlayerSeam.h"
#include "platform/desktop/MprisService.h"
#include "platform/desktop/SongDescriptions.h"

namespace sonoxa {
class PreviewPlayer;
}

namespace melbrix {

class AlbumPlayback;

// The name and description the album player takes on the bus: one name per running player,
// so a second album plays beside the first.
platform::desktop::MprisIdentity albumMprisIdentity(const std::string& albumTitle, int pid);

// The album player as the desktop's media controls see and drive it: the album's songs over
// the player, with a volume of its own. `changed` runs after every call, so the window shows
// what the call did; `raise` brings the window to the front. GUI thread.
class AlbumMediaPlayer : public platform::desktop::MediaPlayerSeam {
  public:
    AlbumMediaPlayer(AlbumPlayback& playback, sonoxa::PreviewPlayer& player,
                     std::filesystem::path folder, std::string albumTitle,
                     std::function<void()> changed, std::function<void()> raise);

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
    bool playing() const;
    // The song playing or paused; nothing while stopped.
    std::optional<platform::desktop::MediaTrack> currentTrack();

    AlbumPlayback& playback_;
    sonoxa::PreviewPlayer& player_;
    std::filesystem::path folder_;
    std::string albumTitle_;
    std::function<void()> changed_;
    std::function<void()> raise_;
    platform::desktop::SongDescriptions songs_;
    double volume_ = 1.0;
};

}  // namespace melbrix
