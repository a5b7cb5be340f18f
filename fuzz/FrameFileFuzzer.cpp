#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "qajtools/core/ClipFormat.h"
#include "qajtools/core/ClipMerger.h"

// The input is a frame file; its first byte also picks the start second.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    static std::vector<std::uint8_t> mp3(6000 * 8, 0x5A);
    std::FILE* frames = fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
    std::FILE* sound = fmemopen(mp3.data(), mp3.size(), "rb");
    std::FILE* out = std::fopen("/dev/null", "wb");
    std::vector<std::uint8_t> record(12298);
    qaj::ClipMerger merger(record);
    const auto outcome = merger.merge(
        sound, frames, out, data[0] % 8, [] {}, [] {});
    std::fclose(out);
    std::fclose(sound);
    std::fclose(frames);
    // Every unit takes at least one record, and the sound bounds the units.
    if (outcome.units > mp3.size() / qaj::clip::kAudioBytes) {
        __builtin_trap();
    }
    return 0;
}
