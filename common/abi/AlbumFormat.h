#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// The bytes a self-playing album appends to its stub, which the converter writes and the stub
// reads back: for each packed file its bytes and then its 40-byte record; then the record count
// and the marker. Integers are unsigned 32-bit little-endian.
namespace sonoxa::album {

inline constexpr std::string_view kMarker = "!RUDAZEVIZ_SFX";
inline constexpr std::size_t kCountBytes = 4;
inline constexpr std::size_t kTrailerBytes = kCountBytes + kMarker.size();

// Record: the name (NUL-terminated, NUL-padded), the file's offset from the start of the
// program, its size.
inline constexpr std::size_t kNameBytes = 32;
inline constexpr std::size_t kRecordBytes = kNameBytes + 4 + 4;

// Songs of a full list, the player files of the largest set and the description.
inline constexpr std::uint32_t kMaxRecords = 10001 + 5;

// The album player every album carries and the description it reads.
inline constexpr std::string_view kPlayerName = "Melbrix";
// Names the stub's pid for the player, which ends with it.
inline constexpr const char* kStubPidVariable = "MELBRIX_STUB_PID";
inline constexpr std::string_view kDescriptionName = "_Melbrix_.ma";

// The one rule for a record's name, which the packer writes, the stub unpacks under and the
// player finds in the description: one plain file of the run folder that fits a record and
// reads back from the description byte for byte (its reader trims blanks and control
// characters at either end).
constexpr bool isRecordName(std::string_view name) {
    if (name.empty() || name.size() >= kNameBytes || name == "." || name == ".." ||
        name.front() == ' ' || name.back() == ' ') {
        return false;
    }
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || byte < 0x20 || byte == 0x7f) {
            return false;
        }
    }
    return true;
}

}  // namespace sonoxa::album
