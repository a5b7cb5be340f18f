#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/loudness/LoudnessLine.h"

// A line from the engine's server is another process's word: whatever it says, an accepted
// measure holds what the host relies on and reads back the same.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    const auto measure = loudness::parseLoudnessLine(line);
    if (!measure) {
        return 0;
    }
    const double gate = loudness::energyOfLufs(loudness::kAbsoluteGateLufs);
    if (measure->blockEnergies.size() > loudness::kMaxLineBlocks ||
        !std::isfinite(measure->truePeak) || measure->truePeak < 0 ||
        measure->integratedLufs.has_value() != !measure->blockEnergies.empty()) {
        __builtin_trap();
    }
    for (const double energy : measure->blockEnergies) {
        if (!std::isfinite(energy) || energy < gate) {
            __builtin_trap();
        }
    }
    if (loudness::parseLoudnessLine(loudness::loudnessLine(*measure)) != measure) {
        __builtin_trap();
    }
    return 0;
}
