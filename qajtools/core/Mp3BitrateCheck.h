#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

namespace qaj {

enum class Mp3CheckError { None, CannotOpen, NoSync };

struct Mp3CheckResult {
    int bitrate = 0;  // kbit/s of the first confirmed frame header, 0 when none
    Mp3CheckError error = Mp3CheckError::None;
};

inline constexpr std::size_t kMp3CheckBytes = 4096;

// Looks at the first 4096 bytes of an MP3 for an MPEG audio frame header that a second sync
// one frame length further on confirms.
Mp3CheckResult checkMp3Bytes(std::span<const std::uint8_t> head);
Mp3CheckResult CheckMp3Bitrate(const std::filesystem::path& file);

}  // namespace qaj
