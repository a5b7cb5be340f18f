#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/media/OggEnding.h"

// The tail of whatever file a user hands the converter as an Ogg song.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const bool whole = platform::media::oggTailIsWhole(std::span(data, size));
    // No page fits in fewer bytes than its header.
    if (whole && size < 27) {
        __builtin_trap();
    }
    return 0;
}
