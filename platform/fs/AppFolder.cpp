/*
 * Finds the program through the /proc/self/exe link; when that cannot be read, the folder falls
 * back to the current one.
 */
#include "platform/fs/AppFolder.h"

#include <system_error>

namespace platform {

std::filesystem::path executablePath() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe;
}

std::filesystem::path applicationFolder() {
    const auto exe = executablePath();
    std::error_code ec;
    return exe.empty() ? std::filesystem::current_path(ec) : exe.parent_path();
}

}  // namespace platform
