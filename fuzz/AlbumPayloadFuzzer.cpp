// The stub reads the album packed after it from its own file: every input is a program whose
// ELF header is followed by these bytes, or (first byte odd) these bytes alone.
#include <elf.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "components/album/AlbumPayload.h"
#include "platform/fs/FileDescriptor.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const platform::UniqueFd file(::memfd_create("album", MFD_CLOEXEC));
    if (!file) {
        return 0;
    }
    if ((data[0] & 1) == 0) {
        Elf64_Ehdr header{};
        std::memcpy(header.e_ident, ELFMAG, SELFMAG);
        header.e_ident[EI_CLASS] = ELFCLASS64;
        header.e_ident[EI_DATA] = ELFDATA2LSB;
        platform::writeAll(file.get(), std::as_bytes(std::span(&header, 1)));
    }
    platform::writeAll(file.get(), std::as_bytes(std::span(data + 1, size - 1)));
    try {
        for (const auto& packed : album::readPayload(file.get())) {
            // What the stub would unpack lies inside the file.
            if (packed.offset + packed.size >
                static_cast<std::uint64_t>(::lseek(file.get(), 0, SEEK_END))) {
                __builtin_trap();
            }
        }
    } catch (const album::PayloadError&) {
    }
    return 0;
}
