#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform {

// One message between the user's processes, in the shape the converter's window has always
// taken them: a code, a value (a size, or a percentage for progress) and a text.
struct CopyData {
    std::uint32_t code = 0;
    std::uint32_t value = 0;
    std::string text;

    bool operator==(const CopyData&) const = default;
};

// A frame carries no more than this, so a peer cannot make the receiver hold without bound.
inline constexpr std::uint32_t kMaxCopyDataBytes = 4u << 20;

// The frame: code, value, byte count (little-endian 32-bit each), then the text's bytes and a
// NUL. A text longer than kMaxCopyDataBytes - 1 is refused with std::length_error.
std::vector<std::uint8_t> encodeCopyData(const CopyData& message);

// Frames as they arrive from a stream, in pieces of any size.
class CopyDataReader {
  public:
    // Returns false once the stream has broken the frame rules (too long, or a text without
    // its NUL); nothing more is read from it then.
    bool feed(std::span<const std::uint8_t> bytes);
    // The next whole message, in the order they came.
    std::optional<CopyData> next();
    bool broken() const { return broken_; }

  private:
    std::vector<std::uint8_t> pending_;
    std::deque<CopyData> ready_;
    bool broken_ = false;
};

}  // namespace platform
