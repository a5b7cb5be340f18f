#pragma once

#include <memory>
#include <string>

#include "sonoxa/songs/SongDetailsPool.h"
#include "sonoxa/window/WindowSeams.h"

namespace sonoxa {

// The window's player, whose song opens while the details pool holds no decoder: a decoder
// the pool is reading a song with would refuse the preview's. GUI thread.
class DetailsPausingPlayer : public PreviewPlayerSeam {
  public:
    DetailsPausingPlayer(std::unique_ptr<PreviewPlayerSeam> player, SongDetailsPool& details);

    bool PlaySong(const std::string& path) override;
    void StopSong() override { player_->StopSong(); }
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
