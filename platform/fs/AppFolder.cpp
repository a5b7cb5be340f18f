#include "platform/fs/AppFolder.h"

#include <system_error>

namespace platform {

std::filesystem::path applicationFolder() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path(ec) : exe.parent_path();
}

}  // namespace platform
