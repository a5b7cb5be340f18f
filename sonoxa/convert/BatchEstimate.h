#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "common/abi/TargetType.h"

namespace sonoxa {

struct Preferences;

// The texts of the Confirm information dialog.
struct BatchEstimate {
    std::string mode;          // "Single-Threading" or "Hyper-Threading CPU Support"
    std::string songs;         // how many songs the batch converts
    std::string originalSize;  // "12.34KB" or "1.23MB"
    std::string outputPath;    // the target's folder setting as stored
    std::string type;          // "Wave", "Mp3", "Ra", "Wma", "Dac", "Flac", "Opus", ...
    std::string quality;       // the chosen format entry (WMA: its profile), and any quality
    std::string finalSize;     // "9.16 MB"
    std::string time;          // "00:01:16   h:m:s"
};

// Output megabytes our engine writes per second of conversion, one worker, measured by
// bench/estimate_speed.sh.
double engineSpeed(TargetType target);

// The texts known before any song is read: mode, songs, output path, type and quality.
BatchEstimate describeBatch(std::size_t songs, TargetType target, const Preferences& preferences);

// The batch of these songs: sizes from the files themselves, the output from the bit rate the
// engine writes (targetBitRate) over the songs' durations (seconds, by song; 0 for a song that
// cannot be read), the time from the engine's speed.
BatchEstimate estimateBatch(const std::vector<std::string>& songs, TargetType target,
                            const Preferences& preferences, const std::vector<double>& durations);

}  // namespace sonoxa
