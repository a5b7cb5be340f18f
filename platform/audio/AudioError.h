#pragma once

#include <stdexcept>

namespace platform::audio {

// A sound device that cannot be opened or refuses a format.
class AudioError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace platform::audio
