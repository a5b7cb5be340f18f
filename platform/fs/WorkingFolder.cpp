/*
 * Picks the working folder from the environment, with the current folder as base when HOME is
 * unset or empty, and creates folders on request.
 */
#include "platform/fs/WorkingFolder.h"

#include <cstdlib>
#include <system_error>

#include "platform/fs/InstalledLayout.h"

namespace platform {

std::filesystem::path defaultWorkingFolder() {
    if (const char* overridden = std::getenv(layout::kWorkingFolderVariable);
        overridden && *overridden) {
        return overridden;
    }
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / layout::kWorkingFolderName;
}

bool ensureFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // Judged by what exists now, as create_directories also returns false for a folder already
    // there.
    return std::filesystem::is_directory(folder, ec);
}

}  // namespace platform
