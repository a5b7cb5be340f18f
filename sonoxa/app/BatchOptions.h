#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "sonoxa/settings/OutputFormats.h"

namespace sonoxa {

// Sonoxa --convert wav|mp3|ra|wma|dac [--format-index N] [--out DIR] [--jobs N] FILE...
struct BatchOptions {
    int command = 0;  // the window's conversion command for the target
    TargetType target = TargetType::Wav;
    std::optional<int> formatIndex;
    std::optional<std::string> outFolder;
    std::optional<int> jobs;
    // Where the converted songs are packed into a self-playing album.
    std::optional<std::string> album;
    std::vector<std::string> files;  // files or folders, as given
};

struct BatchUsageError {
    std::string message;
};

// arguments: everything after the program name. Nothing when the first is not --convert.
std::optional<std::variant<BatchOptions, BatchUsageError>> ParseBatchOptions(
    const std::vector<std::string>& arguments);

extern const char* const kBatchUsage;

}  // namespace sonoxa
