#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace sonoxa {
class PreviewPlayer;
}

namespace melbrix {

// The album played once through, song after song, over the player. A song that cannot start
// is counted and passed over. Lives on the thread that drives the player; the song ends the
// player tells must be brought to that thread before songEnded().
class AlbumPlayback {
  public:
    AlbumPlayback(sonoxa::PreviewPlayer& player, std::filesystem::path folder,
                  std::vector<std::string> songs);

    // Plays from `index` on; false when no song from there starts (the album is over).
    bool play(int index);
    void songEnded();
    void next();
    void previous();
    void togglePause();
    void stop();

    const std::vector<std::string>& songs() const { return songs_; }
    // The song playing or paused; -1 when stopped.
    int current() const { return current_; }
    bool paused() const { return paused_; }
    bool finished() const { return finished_; }
    int failures() const { return failures_; }

  private:
    // One song; a song that cannot start is counted.
    bool start(int song);

    sonoxa::PreviewPlayer& player_;
    std::filesystem::path folder_;
    std::vector<std::string> songs_;
    int current_ = -1;
    bool paused_ = false;
    bool finished_ = false;
    int failures_ = 0;
};

}  // namespace melbrix
