#pragma once

#include <memory>
#include <string>

#include "sonoxa/songs/SongDetailsPool.h"
#include "sonoxa/window/WindowSeams.h"

namespace sonoxa {

// The window's player, whose song opens while the details pool holds no decoder: a decoder
// the pool is reading a song with would refuse the preview's. What the pool found the
// preview's decoder busy for is read again once the preview lets go of its song. GUI thread.
class DetailsPausingPlayer : public PreviewPlayerSeam {
  public:
    DetailsPausingPlayer(std::unique_ptr<PreviewPlayerSeam> player, SongDetailsPool& details);

    bool PlaySong(const std::string& path) override;
    void StopSong() override;
    void TogglePause() override { player_->TogglePause(); }
    void SeekBack() override { player_->SeekBack(); }
    void SeekForward() override { player_->SeekForward(); }
    double GetPercent() override { return player_->GetPercent(); }
    void seekToPercent(double percent) override { player_->seekToPercent(percent); }

  private:
    std::unique_ptr<PreviewPlayerSeam> player_;
    SongDetailsPool& details_;
};

}  // namespace sonoxa
