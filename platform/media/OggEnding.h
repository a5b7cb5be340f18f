#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

namespace platform::media {

// Whether an Ogg stream ends where its last page says it does. FFmpeg plays a cut Ogg file as
// far as it goes and takes its duration from the last page it finds, so only the missing
// end-of-stream page shows that sound is missing.
enum class OggEnding { NotOgg, Whole, CutShort };

// tail: the last bytes of an Ogg stream, at least its last page (at most 65307 bytes).
// Whole when its last page carries the end-of-stream flag.
// Whole when a page with the end-of-stream flag ends exactly at the end of tail.
bool oggTailIsWhole(std::span<const std::uint8_t> tail);

// NotOgg for a file that does not start with an Ogg page, or that cannot be read.
OggEnding oggEnding(const std::filesystem::path& file);

}  // namespace platform::media
