#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "common/loudness/LoudnessMeasure.h"

namespace loudness {

// A measure as one line of text, as the engine's server hands it to its host:
// "loudness <I|none> <peak> <n> <n block energies>", numbers exact to the bit.
std::string loudnessLine(const LoudnessMeasure& measure);

// The measure such a line (without its line break) carries, or none for anything else: another
// word, a count that is not the blocks', above kMaxLineBlocks or not a number, a number that is not
// finite, a negative peak, a block below the absolute gate, or an I that is not its blocks' gating.
std::optional<LoudnessMeasure> parseLoudnessLine(std::string_view line);

// A day of 400 ms blocks every 100 ms: no song the engine converts has more.
inline constexpr std::size_t kMaxLineBlocks = 24 * 3600 * 10;

}  // namespace loudness
