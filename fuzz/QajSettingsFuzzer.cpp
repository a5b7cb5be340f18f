#include <cstddef>
#include <cstdint>
#include <span>

#include "qajtools/core/QajSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const std::size_t fixed = size < qaj::kSettingsFixedBytes ? size : qaj::kSettingsFixedBytes;
    qaj::QajSettings settings;
    qaj::parseSettingsBytes(bytes.first(fixed), bytes.subspan(fixed), settings);
    // Whatever the bytes, the capture size must stay one the capture can take in pixel pairs.
    if (settings.frameWidth < 2 || settings.frameWidth % 2 != 0 || settings.frameHeight < 1) {
        __builtin_trap();
    }
    return 0;
}
