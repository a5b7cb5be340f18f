#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

namespace qaj {

// The converter's WAV formats the clip needs: 11025 Hz, 16 bit, stereo or mono.
inline constexpr int kWavFormatStereo = 12;
inline constexpr int kWavFormatMono = 13;
inline constexpr std::size_t kLanguageByte = 25;
inline constexpr std::size_t kPatchLimit = 12200;

// Edits the converter's settings bytes in place so it speaks Chinese and converts to the
// clip's WAV format; returns whether anything changed.
bool patchConverterSettingsBytes(std::span<std::uint8_t> bytes, bool singleChannel);

enum class PatchResult { Unchanged, Rewritten, CannotOpen };

// The same on the file: at most its first 12200 bytes are looked at, the length never changes.
PatchResult patchConverterSettingsFile(const std::filesystem::path& file, bool singleChannel);

}  // namespace qaj
