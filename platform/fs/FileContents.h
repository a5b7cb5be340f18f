#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Settings and lists are far smaller; a larger file is taken for something else.
inline constexpr off_t kMaxContentsBytes = off_t{64} << 20;

// The whole file; a missing file reads as empty. Nothing when it exists but cannot be read, or
// is no regular file or larger than kMaxContentsBytes, so that a writer never mistakes such a
// file for an empty one and overwrites it.
std::optional<std::string> readFileContents(const std::filesystem::path& file);

// Writes a hidden temporary file beside `file` and renames it over `file`: readers and a crash
// see the old file or the new one, never a part. The old file's permissions are kept, and a
// link stays a link, the file it leads to replaced. On failure the old file is untouched and
// the temporary file is gone.
bool replaceFileContents(const std::filesystem::path& file, std::string_view contents);

}  // namespace platform
