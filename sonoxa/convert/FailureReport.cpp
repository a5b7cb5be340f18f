/*
 * Splits an engine's failure message at its first NUL into the song's path and the reason.
 */
#include "sonoxa/convert/FailureReport.h"

#include <cstring>

namespace sonoxa {

std::optional<FailureReport> ReadFailureReport(const XevoCopyData& message) {
    if (message.dwData != XEVO_REPORT_FAILURE || message.lpData == nullptr) {
        return std::nullopt;
    }
    const auto* data = static_cast<const char*>(message.lpData);
    const std::size_t pathLength = strnlen(data, message.cbData);
    FailureReport report{std::string(data, pathLength), {}};
    // For the 5 bytes "ab", NUL, "cd", pathLength is 2 and the reason may span 5 - 2 - 1 = 2
    // bytes; with no NUL the reason stays empty.
    if (pathLength < message.cbData) {
        const char* reason = data + pathLength + 1;
        report.reason.assign(reason, strnlen(reason, message.cbData - pathLength - 1));
    }
    return report;
}

}  // namespace sonoxa
