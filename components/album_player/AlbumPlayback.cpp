#include "components/album_player/AlbumPlayback.h"

#include "common/playback/PreviewPlayer.h"

namespace melbrix {

AlbumPlayback::AlbumPlayback(sonoxa::PreviewPlayer& player, std::filesystem::path folder,
                             std::vector<std::string> songs)
    : player_(player), folder_(std::move(folder)), songs_(std::move(songs)) {}

bool AlbumPlayback::start(int song) {
    if (player_.PlaySong((folder_ / songs_[static_cast<std::size_t>(song)]).string())) {
        current_ = song;
        paused_ = false;
        finished_ = false;
        return true;
    }
    ++failures_;
    return false;
}

bool AlbumPlayback::play(int index) {
    for (int song = std::max(index, 0); song < static_cast<int>(songs_.size()); ++song) {
        if (start(song)) {
            return true;
        }
    }
    paused_ = false;
    player_.StopSong();
    current_ = -1;
    finished_ = true;
    return false;
}

void AlbumPlayback::songEnded() {
    if (current_ >= 0) {
        play(current_ + 1);
    }
}

void AlbumPlayback::next() {
    play(current_ + 1);
}

void AlbumPlayback::previous() {
    for (int song = current_ - 1; song >= 0; --song) {
        if (start(song)) {
            return;
        }
    }
    play(std::max(current_, 0));
}

void AlbumPlayback::togglePause() {
    if (current_ < 0) {
        play(0);
        return;
    }
    if (player_.TogglePause()) {
        paused_ = !paused_;
    }
}

void AlbumPlayback::stop() {
    player_.StopSong();
    current_ = -1;
    paused_ = false;
}

}  // namespace melbrix
