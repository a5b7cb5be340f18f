#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

namespace platform::media {

// Whether an Ogg file was cut in the middle of a page. FFmpeg plays such a file as far as it
// goes and takes its duration from the last page it finds, so only the broken last page shows
// that sound is missing. A file that ends on a whole page is taken as it is, with or without
// the end-of-stream flag: recorders and stream rippers write such files.
enum class OggEnding { NotOgg, Whole, CutShort };

// tail: the last bytes of an Ogg stream, at least its last page (at most 65307 bytes). True
// when its last page (one whose checksum holds) runs to the end, or is followed only by bytes
// that start no page (a tagger's).
bool oggTailIsWhole(std::span<const std::uint8_t> tail);

// NotOgg for a file that does not start with an Ogg page, or that cannot be read. An ID3v1 or
// APEv2 tag at the end is set aside first, however large.
OggEnding oggEnding(const std::filesystem::path& file);

}  // namespace platform::media
