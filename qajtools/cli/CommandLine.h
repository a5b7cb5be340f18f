/*
 * Defines the parsed form of a command line: a variant holding one command's options, a usage
 * error, or nothing.
 */
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "qajtools/core/CaptureGeometry.h"

namespace qaj::cli {

struct MakeClipOptions {
    std::string video;
    std::string startTime = "00:00:00";
    Margins margins;
    bool mono = false;
    bool colorChange = false;
    std::string output;  // empty: beside the working folder's files
};

struct InspectOptions {
    std::string clip;
    // Empty sheet or mp3 means that output is not wanted.
    std::string sheet;
    std::string mp3;
    bool colorChange = false;
};

struct UsageError {
    std::string message;
};

// Result of an empty argument list, kept apart from a usage error.
struct NoCommand {};

using Command = std::variant<NoCommand, MakeClipOptions, InspectOptions, UsageError>;

Command parseCommandLine(const std::vector<std::string>& arguments);

extern const char* const kUsage;

}  // namespace qaj::cli
