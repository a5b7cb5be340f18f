/*
 * Picks the working folder from the environment and creates folders on demand, reporting failure
 * as a bool.
 */
#include "qajtools/core/WorkingFolder.h"

#include <cstdlib>
#include <system_error>

namespace qaj {

std::filesystem::path defaultWorkingFolder() {
    if (const char* overridden = std::getenv("QAJ_WORKDIR"); overridden && *overridden) {
        return overridden;
    }
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / "QAJ";
}

bool ensureFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // create_directories also returns false for a folder that already exists, so the result comes
    // from is_directory.
    return std::filesystem::is_directory(folder, ec);
}

}  // namespace qaj
