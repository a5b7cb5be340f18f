#pragma once

#include <cstdint>

namespace sonoxa {

// The preview's own volume, which stands in for the mixer on a machine without one.
// 0 ... 65535 per channel. GUI thread.
class OutputVolume {
  public:
    virtual ~OutputVolume() = default;
    virtual void setOutputVolume(std::uint16_t left, std::uint16_t right) = 0;
    virtual void setOutputMuted(bool muted) = 0;
};

}  // namespace sonoxa
