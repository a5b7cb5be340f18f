#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The whole file; a missing file reads as empty. Nothing when it exists but cannot be read,
// so that a writer never mistakes an unreadable file for an empty one and overwrites it.
std::optional<std::string> readFileContents(const std::filesystem::path& file);

// Writes a hidden temporary file beside `file` and renames it over `file`: readers and a crash
// see the old file or the new one, never a part. The old file's permissions are kept. On
// failure the old file is untouched and the temporary file is gone.
bool replaceFileContents(const std::filesystem::path& file, std::string_view contents);

}  // namespace platform
