#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/desktop/MediaPlayerSeam.h"

namespace platform::desktop {

// A local file's address for the desktop: file:// and the path percent-encoded.
std::string fileUrl(const std::filesystem::path& file);

// Song files as the desktop's media controls show them: title, artist and album from their
// tags (a song without a title is called by its file's name), the length, the file's URL.
// The desktop asks at every poll, so the last song is kept and read again only when another
// is asked for. GUI thread.
class SongDescriptions {
  public:
    MediaTrack describe(int index, const std::filesystem::path& file);

  private:
    std::optional<std::filesystem::path> file_;
    MediaTrack track_;
};

}  // namespace platform::desktop
