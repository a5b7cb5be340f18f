#pragma once

#include <cstddef>

// The QAJ clip: units of 1024 bytes of 48 kbit/s MP3 followed by one 96 x 64 picture.
namespace qaj::clip {

inline constexpr int kPictureWidth = 96;
inline constexpr int kPictureHeight = 64;
inline constexpr std::size_t kAudioBytes = 1024;
inline constexpr std::size_t kPictureBytes = 2 * kPictureWidth * kPictureHeight;  // 12288
inline constexpr std::size_t kUnitBytes = kAudioBytes + kPictureBytes;            // 13312
inline constexpr std::size_t kRecordBytes = kPictureBytes + 2;                    // 12290
inline constexpr std::size_t kFrameFileHeaderBytes = 512;
inline constexpr long kMp3BytesPerSecond = 6000;  // 48 kbit/s
inline constexpr int kQajBitrate = 48;
inline constexpr int kRecordsPerSecond = 8;

}  // namespace qaj::clip
