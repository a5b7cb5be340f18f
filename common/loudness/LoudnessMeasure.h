#pragma once

#include <optional>
#include <span>
#include <vector>

namespace loudness {

// A song's loudness by EBU R128 / ITU-R BS.1770-4: what ReplayGain and a normalising gain are
// reckoned from. The blocks are kept so that songs measured apart can be gated as one album.
struct LoudnessMeasure {
    // Gated integrated loudness in LUFS; none for silence or sound shorter than one block.
    std::optional<double> integratedLufs;
    // Largest true peak of any channel, linear (1.0 is full scale).
    double truePeak = 0;
    // The weighted mean square of each 400 ms gating block (75 % overlap) at or above the
    // absolute gate, in the order they were measured; those below it never count.
    std::vector<double> blockEnergies;

    friend bool operator==(const LoudnessMeasure&, const LoudnessMeasure&) = default;
};

// The absolute gate: blocks quieter than -70 LUFS are never counted.
inline constexpr double kAbsoluteGateLufs = -70.0;

double energyOfLufs(double lufs);
double lufsOfEnergy(double energy);

// The loudness of these blocks gated as BS.1770-4 says: the absolute gate, then the relative
// one 10 LU below the mean of what passed it. None when no block passes both.
std::optional<double> gatedLoudness(std::span<const double> blockEnergies);

// The songs as if they were one: all their blocks gated together, the largest peak.
LoudnessMeasure albumLoudness(std::span<const LoudnessMeasure> songs);

}  // namespace loudness
