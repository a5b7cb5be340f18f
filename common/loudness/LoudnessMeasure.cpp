/*
 * Converts between LUFS and energy and reduces block energies to one loudness. Means are taken
 * over energies and turned into LUFS last, because decibel values do not average linearly. An
 * album is gated afresh from its songs' blocks, as its relative gate depends on them together.
 */
#include "common/loudness/LoudnessMeasure.h"

#include <algorithm>
#include <cmath>

namespace loudness {

namespace {

// BS.1770's K-weighting offset: a full-scale 997 Hz sine reads -3.01 LUFS.
constexpr double kOffset = -0.691;
constexpr double kRelativeGateLu = -10.0;

}  // namespace

double energyOfLufs(double lufs) {
    // -70 LUFS gives 10^-6.9309, about 1.17e-7.
    return std::pow(10.0, (lufs - kOffset) / 10.0);
}

double lufsOfEnergy(double energy) {
    return kOffset + 10.0 * std::log10(energy);
}

std::optional<double> gatedLoudness(std::span<const double> blockEnergies) {
    const double absoluteGate = energyOfLufs(kAbsoluteGateLufs);
    double sum = 0;
    std::size_t counted = 0;
    for (const double energy : blockEnergies) {
        if (energy >= absoluteGate) {
            sum += energy;
            ++counted;
        }
    }
    if (counted == 0) {
        return std::nullopt;
    }
    // libebur128 gates this way too: the relative gate as an energy, the blocks at or above it.
    const double relativeGate = std::max(
        absoluteGate, sum / static_cast<double>(counted) * std::pow(10.0, kRelativeGateLu / 10.0));
    // The second pass starts over from the blocks with the higher gate. For 1.0, 1.0 and 0.01 the
    // mean is 0.67 and the gate 0.067, so 0.01 drops out and the result is -0.691 LUFS.
    sum = 0;
    counted = 0;
    for (const double energy : blockEnergies) {
        if (energy >= relativeGate) {
            sum += energy;
            ++counted;
        }
    }
    if (counted == 0) {
        return std::nullopt;
    }
    return lufsOfEnergy(sum / static_cast<double>(counted));
}

LoudnessMeasure albumLoudness(std::span<const LoudnessMeasure> songs) {
    LoudnessMeasure album;
    for (const LoudnessMeasure& song : songs) {
        album.truePeak = std::max(album.truePeak, song.truePeak);
        album.blockEnergies.insert(album.blockEnergies.end(), song.blockEnergies.begin(),
                                   song.blockEnergies.end());
    }
    album.integratedLufs = gatedLoudness(album.blockEnergies);
    return album;
}

}  // namespace loudness
