#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "sonoxa/convert/TargetNamePattern.h"
#include "sonoxa/settings/OutputFormats.h"
#include "sonoxa/settings/Preferences.h"

namespace sonoxa {

// Sonoxa --convert wav|mp3|ra|wma|dac|flac|alac|opus|vorbis|aac [OPTION...] FILE|FOLDER...
struct BatchOptions {
    int command = 0;  // the window's conversion command for the target
    TargetType target = TargetType::Wav;
    std::optional<int> formatIndex;
    // On the target's own scale (qualityScale); for MP3 VBR at LAME's -V.
    std::optional<int> quality;
    std::optional<std::string> outFolder;
    std::optional<int> jobs;
    // Where the converted songs are packed into a self-playing album.
    std::optional<std::string> album;
    std::optional<ExistingTarget> existing;
    // Folders give every song below them, and their trees are kept below the output folder.
    bool recursive = false;
    // Names each target from its song's tags instead of after its source.
    std::optional<TargetNamePattern> name;
    // Where the JSON report goes: a file, or "-" for standard output.
    std::optional<std::string> report;
    bool quiet = false;  // only what failed
    // Each target is decoded to its end before it is published; one that does not hold its
    // song's sound fails.
    bool verify = false;
    // ReplayGain tags (Opus: R128 gains) of each song, or of its album too.
    std::optional<ReplayGain> replayGain;
    // The sound brought to this integrated loudness, its true peak kept at -1 dBTP or below.
    std::optional<double> normalizeLufs;
    std::vector<std::string> files;  // files or folders, as given
};

struct BatchUsageError {
    std::string message;
};

// arguments: everything after the program name. Nothing when the first is not --convert.
std::optional<std::variant<BatchOptions, BatchUsageError>> parseBatchOptions(
    const std::vector<std::string>& arguments);

extern const char* const kBatchUsage;

// The batch's exit codes.
inline constexpr int kBatchConverted = 0;  // every song converted, or left as converted before
inline constexpr int kBatchFailed = 1;     // some song failed, or the album could not be made
inline constexpr int kBatchUsageError = 2;
inline constexpr int kBatchStopped = 130;  // Ctrl-C, SIGTERM or SIGHUP stopped it

}  // namespace sonoxa
