#pragma once

#include <QImage>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace sonoxa {

// The skin folder: "SKINS/" in the application folder, or the named skin inside it; when that
// folder cannot be entered, "SKINS/default/" (not checked further).
std::filesystem::path resolveSkinFolder(const std::filesystem::path& appFolder,
                                        const std::optional<std::string>& skinName);

// "SKIN936.ini" for the Simplified Chinese interface (language 1), else "skin.ini".
std::string skinIniName(int uiLanguage);

// A file the skin names, relative to the skin folder. Skins were made on a file system that
// ignores letter case and separates with backslashes: both are taken as they were meant.
std::filesystem::path skinFilePath(const std::filesystem::path& folder, std::string_view name);

// A BMP (or any picture Qt reads) at its own size as Format_RGB32; null when it cannot be read.
QImage loadSkinBitmap(const std::filesystem::path& folder, std::string_view name);

}  // namespace sonoxa
