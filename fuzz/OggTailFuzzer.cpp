#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/media/OggEnding.h"

// The tail of whatever file a user hands the converter as an Ogg song. The sanitizers judge:
// any tail is read without a fault.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static_cast<void>(platform::media::oggTailIsWhole(std::span(data, size)));
    return 0;
}
