#pragma once

namespace platform::media {

// Whether this FFmpeg can encode with the named audio encoder ("wmav2", "libmp3lame").
bool hasAudioEncoder(const char* name);

}  // namespace platform::media
