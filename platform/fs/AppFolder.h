#pragma once

#include <filesystem>

namespace platform {

// The folder of the running executable: programs find their installed companions from it.
std::filesystem::path applicationFolder();

}  // namespace platform
