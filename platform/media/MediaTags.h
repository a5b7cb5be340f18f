#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform::media {

struct AttachedPicture {
    std::string mimeType;
    std::vector<std::uint8_t> data;
    int width = 0;  // 0 where the container does not say
    int height = 0;
};

// A file's tags as FFmpeg reads them from any container (ID3v1 and v2, APE, Vorbis comments,
// ASF, MP4, RIFF INFO), with FFmpeg's common key names.
struct MediaTags {
    // The container's entries, then those of the first sound track (where Ogg keeps them).
    std::vector<std::pair<std::string, std::string>> entries;
    std::optional<AttachedPicture> picture;  // the first cover attached to the file
};

// Nothing when the file cannot be opened: whoever decodes it says why.
MediaTags readMediaTags(const std::filesystem::path& file);

}  // namespace platform::media
