#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <variant>

#include "sonoxa/convert/TargetNamePattern.h"

namespace {

// What the batch relies on, whatever the pattern and the tags: a relative path whose every
// component is named, not hidden, free of control characters and within 255 bytes.
bool safeRelativePath(const std::string& path) {
    if (!sonoxa::staysInside(path) || !std::filesystem::path(path).is_relative()) {
        return false;
    }
    for (const auto& part : std::filesystem::path(path)) {
        const std::string component = part.string();
        if (component.empty() || component.front() == '.' || component.size() > 255) {
            return false;
        }
        for (std::size_t i = 0; i < component.size(); ++i) {
            const auto byte = static_cast<unsigned char>(component[i]);
            const bool c1 = byte == 0xC2 && i + 1 < component.size() &&
                            static_cast<unsigned char>(component[i + 1]) >= 0x80 &&
                            static_cast<unsigned char>(component[i + 1]) <= 0x9F;
            if (byte < 0x20 || byte == 0x7F || c1) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

// A pattern and every value a name may be made of, from the same bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const auto parsed = sonoxa::TargetNamePattern::parse(input.ConsumeRandomLengthString(400));
    if (const auto* fault = std::get_if<std::string>(&parsed); fault != nullptr) {
        if (fault->empty()) {
            __builtin_trap();
        }
        return 0;
    }
    sonoxa::NameFields song;
    for (std::string* field : {&song.tags.title, &song.tags.artist, &song.tags.album,
                               &song.tags.albumArtist, &song.tags.track, &song.tags.disc,
                               &song.tags.date, &song.tags.genre, &song.stem, &song.folder}) {
        *field = input.ConsumeRandomLengthString(700);
    }
    const char* const extensions[] = {"wav", "mp3", "ra", "wma", "dac"};
    const auto name = std::get<sonoxa::TargetNamePattern>(parsed).expand(
        song, extensions[input.ConsumeIntegralInRange<std::size_t>(0, 4)]);
    if (!safeRelativePath(name.relativePath()) || !safeRelativePath(name.relativePath(" (10)"))) {
        __builtin_trap();
    }
    return 0;
}
