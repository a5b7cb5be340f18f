#include "sonoxa/window/DetailsPausingPlayer.h"

#include <utility>

namespace sonoxa {

DetailsPausingPlayer::DetailsPausingPlayer(std::unique_ptr<PreviewPlayerSeam> player,
                                           SongDetailsPool& details)
    : player_(std::move(player)), details_(details) {}

bool DetailsPausingPlayer::PlaySong(const std::string& path) {
    const SongDetailsPool::Pause pause(details_);
    return player_->PlaySong(path);
}

}  // namespace sonoxa
