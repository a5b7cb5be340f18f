#pragma once

#include <filesystem>
#include <optional>

namespace platform {

// Names that once lived on a case-blind file system (clip.mp3 / clip.MP3) are looked up in
// their folder without regard to letter case. An exact match wins over a case-blind one.
std::optional<std::filesystem::path> findIgnoringCase(const std::filesystem::path& wanted);

// `path` with its last three characters replaced by `ext3` ("clip.mpg" + "mp3" -> "clip.mp3").
// Shorter names get `ext3` appended.
std::filesystem::path replaceLastThree(const std::filesystem::path& path, const char* ext3);

}  // namespace platform
