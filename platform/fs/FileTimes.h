#pragma once

#include <filesystem>

namespace platform {

// Whether `file` changed after `than` was last written. A change of its status counts, so a
// file put back with an older modification time (cp -p, a restore) is changed too; a file
// either of them cannot be read of counts as changed.
bool changedAfter(const std::filesystem::path& file, const std::filesystem::path& than);

}  // namespace platform
