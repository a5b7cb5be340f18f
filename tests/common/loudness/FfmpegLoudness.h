#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "common/loudness/LoudnessMeasure.h"

namespace loudness::test {

// What FFmpeg's ebur128 filter says of the songs played one after another (its summary's
// "I:" and "Peak:", to a tenth).
struct PeerLoudness {
    double integratedLufs = 0;
    double truePeakDbfs = 0;
};
std::optional<PeerLoudness> ffmpegLoudness(const std::vector<std::filesystem::path>& songs);

// A file measured by our meter, decoded at its own rate and channels and at these bits.
LoudnessMeasure measureFile(const std::filesystem::path& file, int bitsPerSample);
// The same decoding whole, for feeding it in other ways.
std::vector<std::uint8_t> decodedPcm(const std::filesystem::path& file, int bitsPerSample);

double decibels(double linear);

}  // namespace loudness::test
