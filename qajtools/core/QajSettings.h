#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace qaj {

// The clip maker's options, kept in "QAJTools.ini": despite its name a byte-laid-out file.
struct QajSettings {
    bool colorChange = false;
    bool singleChannel = false;
    bool xpVideo = false;
    int frameWidth = 96;
    int frameHeight = 64;
    std::string lastFolder;
};

enum class SettingsSource { Read, Created, Unavailable };

inline constexpr std::size_t kSettingsFixedBytes = 20;
inline constexpr std::size_t kSettingsFolderBytes = 512;

// Applies the 20 fixed bytes and whatever followed them (`tail`) to `settings`.
void parseSettingsBytes(std::span<const std::uint8_t> fixed, std::span<const std::uint8_t> tail,
                        QajSettings& settings);

// Reads the file into `settings`; a file that cannot be opened is created with the defaults.
SettingsSource readOrCreateSettings(const std::filesystem::path& file, QajSettings& settings);

// Writes the options back in place, keeping every other byte; false when the file cannot be
// opened (nothing is written then).
bool writeSettingsOnExit(const std::filesystem::path& file, const QajSettings& settings);

}  // namespace qaj
