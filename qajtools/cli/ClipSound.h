#pragma once

#include <filesystem>
#include <ostream>
#include <stop_token>

namespace qaj::cli {

// The sound path of a clip: the video's first sound track as an 11025 Hz WAV, then the
// encoder tool's 48 kbit/s MP3 of it. Writes only `wav` and `mp3`; progress lines go to `out`.
// Throws on failure, PathStopped when `stop` is requested.
void makeClipSound(const std::filesystem::path& video, bool mono, const std::filesystem::path& wav,
                   const std::filesystem::path& mp3, const std::filesystem::path& encoderFolder,
                   std::stop_token stop, std::ostream& out);

}  // namespace qaj::cli
