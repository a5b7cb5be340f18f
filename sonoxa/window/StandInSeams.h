#pragma once

#include "sonoxa/window/WindowSeams.h"

namespace sonoxa {

// The album output until it is built: nothing is packed.
class StandInDialogs : public DialogSeams {
  public:
    explicit StandInDialogs(bool wmaEncoderAvailable) : wmaEncoderAvailable_(wmaEncoderAvailable) {}

    bool WmaEncoderAvailable() override { return wmaEncoderAvailable_; }
    void StartAlbumOutput(const PreparedBatch&) override {}
    AlbumBuildPoll PollAlbumBuild() override { return {}; }

  private:
    bool wmaEncoderAvailable_;
};

}  // namespace sonoxa
