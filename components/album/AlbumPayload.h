#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace album {

// A payload that is not what the converter writes; the message names the fault.
class PayloadError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct PackedFile {
    std::string name;
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
};

// Where the ELF program in `fd` ends: past its headers, segments and sections.
std::uint64_t ElfEnd(int fd);

// The files packed after the program in `fd`, in packing order, every rule checked before any
// is used: the marker, the count, each record inside the file and right after its bytes, the
// first file starting where the program ends, names that make one plain file each in one
// folder, the player and its description present.
std::vector<PackedFile> readPayload(int fd);

}  // namespace album
