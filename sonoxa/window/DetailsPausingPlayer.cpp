#include "sonoxa/window/DetailsPausingPlayer.h"

#include <utility>

namespace sonoxa {

DetailsPausingPlayer::DetailsPausingPlayer(std::unique_ptr<PreviewPlayerSeam> player,
                                           SongDetailsPool& details)
    : player_(std::move(player)), details_(details) {}

bool DetailsPausingPlayer::PlaySong(const std::string& path) {
    bool playing = false;
    {
        const SongDetailsPool::Pause pause(details_);
        playing = player_->PlaySong(path);
    }
    // The song before may have been another decoder's, which is free now.
    details_.retryBusy();
    return playing;
}

void DetailsPausingPlayer::StopSong() {
    player_->StopSong();
    details_.retryBusy();
}

}  // namespace sonoxa
