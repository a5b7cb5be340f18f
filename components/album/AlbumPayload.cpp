#include "components/album/AlbumPayload.h"

#include <elf.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <set>
#include <string_view>

#include "common/abi/AlbumFormat.h"

namespace album {

namespace sa = sonoxa::album;

namespace {

// "record N: ..." built by appending: GCC 12 misjudges `"literal" + std::string`.
PayloadError recordFault(std::size_t index, std::string_view name, std::string_view fault) {
    std::string text = "record ";
    text.append(std::to_string(index));
    // The name is left out while it is still unchecked, so its raw bytes never reach the message.
    // With a name the text reads like "record 3 (a.mp3): ...".
    if (!name.empty()) {
        text.append(" (").append(name).append(")");
    }
    text.append(": ").append(fault);
    return PayloadError(text);
}

PayloadError fault(std::string_view first, std::string_view second) {
    std::string text(first);
    text.append(second);
    return PayloadError(text);
}

// Fills the whole buffer or throws. pread may return less than asked, so it goes on from done;
// zero, the end of the file, counts as a failure too.
void readAt(int fd, void* into, std::size_t size, std::uint64_t offset, const char* what) {
    auto* bytes = static_cast<std::uint8_t*>(into);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, bytes + done, size - done, static_cast<off_t>(offset + done));
        if (n <= 0) {
            throw fault("cannot read ", what);
        }
        done += static_cast<std::size_t>(n);
    }
}

// Each byte is widened before the shift, since a byte of 128 or more shifted by 24 would not fit a
// signed int. The bytes 0x10 0x27 0 0 give 0x2710, which is 10000.
std::uint32_t littleEndian(const std::uint8_t* at) {
    return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
           static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

std::uint64_t fileSize(int fd) {
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        throw PayloadError("the program is not a regular file");
    }
    return static_cast<std::uint64_t>(status.st_size);
}

// The name field: NUL-terminated inside it, and a plain name of one file.
std::string checkedName(const std::uint8_t* field, std::size_t index) {
    const auto* end = std::find(field, field + sa::kNameBytes, std::uint8_t{0});
    if (end == field + sa::kNameBytes) {
        throw recordFault(index, {}, "its name is not terminated");
    }
    std::string name(field, end);
    if (!sa::isRecordName(name)) {
        throw recordFault(index, {},
                          "its name is empty, '.' or '..', holds '/' or a control character, "
                          "or starts or ends with a blank");
    }
    return name;
}

}  // namespace

std::uint64_t ElfEnd(int fd) {
    const std::uint64_t size = fileSize(fd);
    Elf64_Ehdr header{};
    if (size < sizeof header) {
        throw PayloadError("the program is not an ELF file");
    }
    readAt(fd, &header, sizeof header, 0, "the program's header");
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_ident[EI_DATA] != ELFDATA2LSB) {
        throw PayloadError("the program is not a 64-bit little-endian ELF file");
    }
    // Comparing with size - offset avoids a sum that could wrap. With size 1000, offset 900 and
    // length 200, 200 is more than the 100 bytes left, so it throws.
    const auto within = [&](std::uint64_t offset, std::uint64_t length) {
        if (offset > size || length > size - offset) {
            throw PayloadError("the program's headers point outside the file");
        }
        return offset + length;
    };
    std::uint64_t end = sizeof header;
    // The header tables count as part of the program as well, since they may lie behind the last
    // segment or section. Checking them here also keeps the reads in the loops below inside the
    // file.
    end = std::max(end, within(header.e_phoff, std::uint64_t{header.e_phnum} * sizeof(Elf64_Phdr)));
    end = std::max(end, within(header.e_shoff, std::uint64_t{header.e_shnum} * sizeof(Elf64_Shdr)));
    for (std::uint64_t i = 0; i < header.e_phnum; ++i) {
        Elf64_Phdr segment{};
        readAt(fd, &segment, sizeof segment, header.e_phoff + i * sizeof segment,
               "a program header");
        end = std::max(end, within(segment.p_offset, segment.p_filesz));
    }
    for (std::uint64_t i = 0; i < header.e_shnum; ++i) {
        Elf64_Shdr section{};
        readAt(fd, &section, sizeof section, header.e_shoff + i * sizeof section,
               "a section header");
        // A SHT_NOBITS section such as .bss takes no bytes in the file, so its sh_size would push
        // the end too far.
        if (section.sh_type != SHT_NOBITS) {
            end = std::max(end, within(section.sh_offset, section.sh_size));
        }
    }
    return end;
}

std::vector<PackedFile> readPayload(int fd) {
    const std::uint64_t size = fileSize(fd);
    const std::uint64_t programEnd = ElfEnd(fd);
    if (size - programEnd < sa::kTrailerBytes) {
        throw PayloadError("no album is packed after the program");
    }
    std::array<std::uint8_t, sa::kTrailerBytes> trailer{};
    readAt(fd, trailer.data(), trailer.size(), size - sa::kTrailerBytes, "the trailer");
    if (std::string_view(reinterpret_cast<const char*>(trailer.data()) + sa::kCountBytes,
                         sa::kMarker.size()) != sa::kMarker) {
        throw PayloadError("the album's marker is missing");
    }
    const std::uint32_t count = littleEndian(trailer.data());
    if (count == 0 || count > sa::kMaxRecords) {
        throw fault("the album's record count is out of range: ", std::to_string(count));
    }
    std::vector<PackedFile> files(count);
    std::uint64_t end = size - sa::kTrailerBytes;
    for (std::uint32_t i = count; i-- > 0;) {
        if (end < programEnd + sa::kRecordBytes) {
            throw recordFault(i, {}, "it lies before the album");
        }
        std::array<std::uint8_t, sa::kRecordBytes> record{};
        const std::uint64_t recordStart = end - sa::kRecordBytes;
        readAt(fd, record.data(), record.size(), recordStart, "a record");
        PackedFile& file = files[i];
        file.name = checkedName(record.data(), i);
        file.offset = littleEndian(record.data() + sa::kNameBytes);
        file.size = littleEndian(record.data() + sa::kNameBytes + 4);
        if (file.offset < programEnd || file.offset + file.size != recordStart) {
            throw recordFault(i, file.name, "it does not describe the bytes before it");
        }
        end = file.offset;
    }
    if (end != programEnd) {
        throw PayloadError("the album's first file does not start where the program ends");
    }
    std::set<std::string> names;
    for (const auto& file : files) {
        if (!names.insert(file.name).second) {
            throw fault("two files are named ", file.name);
        }
    }
    for (const std::string_view needed : {sa::kPlayerName, sa::kDescriptionName}) {
        if (!names.contains(std::string(needed))) {
            throw fault("the album has no ", needed);
        }
    }
    return files;
}

}  // namespace album
