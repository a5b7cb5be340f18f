#include <cstddef>
#include <cstdint>
#include <string_view>

#include "sonoxa/settings/OutputFormats.h"

// The first byte picks the target; the rest is a format entry as an options file may hold it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    constexpr sonoxa::TargetType kTargets[] = {sonoxa::TargetType::Mp3, sonoxa::TargetType::Wav,
                                               sonoxa::TargetType::Wma, sonoxa::TargetType::Ra,
                                               sonoxa::TargetType::Dac};
    const auto target = kTargets[data[0] % 5];
    const std::string_view entry(reinterpret_cast<const char*>(data + 1), size - 1);
    const sonoxa::AudioFormat f = sonoxa::parseFormat(target, entry);
    if (f.channels < 1 || f.channels > 2 || f.sampleRate < 0 || f.bitRate < 0 ||
        f.bitsPerSample < 0) {
        __builtin_trap();
    }
    return 0;
}
