#pragma once

#include <stdexcept>
#include <string>

namespace platform::media {

// A media file that cannot be opened, read or written. what() is a sentence a user can read.
class MediaError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace platform::media
