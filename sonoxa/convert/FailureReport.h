#pragma once

#include <optional>
#include <string>

#include "common/abi/XevoEngine.h"

namespace sonoxa {

// What an engine's XEVO_REPORT_FAILURE says: the song and why its job failed.
struct FailureReport {
    std::string source;
    std::string reason;
};

// Nothing for any other report; a text without its NULs is read as far as it goes.
std::optional<FailureReport> ReadFailureReport(const XevoCopyData& message);

}  // namespace sonoxa
