#pragma once

#include <cstdint>
#include <filesystem>

#include "qajtools/cli/CommandLine.h"

namespace qaj::cli {

struct ClipSummary {
    std::uint64_t units = 0;
    bool trailingAudio = false;    // one audio part after the last whole unit
    std::uint64_t strayBytes = 0;  // bytes no clip layout accounts for
    double seconds = 0;            // of sound, at 6000 bytes a second
};

ClipSummary summarizeClip(std::uint64_t fileBytes);

// Prints what a clip holds and, when asked, writes a contact sheet of its pictures and its
// sound back as an MP3. Returns the exit code.
int inspectClip(const InspectOptions& options);

}  // namespace qaj::cli
