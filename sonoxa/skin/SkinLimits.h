#pragma once

#include <algorithm>
#include <cstddef>

namespace sonoxa {

// Buffer sizes of the skin's texts, as the file's readers cut them (in characters).
inline constexpr std::size_t kPathChars = 260;  // a value or a file name, with its terminator
inline constexpr std::size_t kColourChars = 31;
inline constexpr std::size_t kTipChars = 31;

// More records than this are taken for memory that cannot be had: the set stays empty.
inline constexpr int kMaxRecords = 4096;

// A composed surface larger than this is not made: no screen shows such a window.
inline constexpr long long kMaxSurfacePixels = 8192LL * 8192LL;

// Window coordinates travel as signed 16-bit numbers; larger ones cannot be meant.
inline int clampCoordinate(int v) {
    return std::clamp(v, -32768, 32767);
}

}  // namespace sonoxa
