#pragma once

#include <filesystem>

namespace platform {

// The folder of the running executable: programs find their installed companions from it.
std::filesystem::path applicationFolder();

// The running executable's full path; empty when the system does not say.
std::filesystem::path executablePath();

}  // namespace platform
