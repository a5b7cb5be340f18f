#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/registry/RegistryStore.h"

namespace sonoxa {

inline constexpr const char* kAcuMimeType = "application/x-acu-filelist";

// Where the desktop learns of the song-list type and of the program that opens it.
struct AcuAssociationPlaces {
    std::filesystem::path dataHome;    // $XDG_DATA_HOME: mime/packages, applications
    std::filesystem::path configHome;  // $XDG_CONFIG_HOME: mimeapps.list
    // Runs a desktop database tool (update-mime-database, update-desktop-database) over a
    // folder; found on the PATH by default.
    std::function<void(const std::string& tool, const std::filesystem::path& folder)> runTool;
};

AcuAssociationPlaces userAcuAssociationPlaces();

// The song types its decoders read, which its desktop entry names.
std::vector<std::string> songMimeTypes();

// The type's mime description and the program's desktop entry, as written for `executable`.
std::string acuMimeDescription();
std::string sonoxaDesktopEntry(const std::filesystem::path& executable);

// Registers the song-list type for the executable: the registry store's keys (type, icon, the
// open command and a second verb "ACU", the extension), then the desktop's mime type (*.acu,
// magic "!ACU") and sonoxa.desktop, each written only when it changed and followed by its
// database tool; mimeapps.list names sonoxa.desktop as the type's default only when the type
// has none. Nothing is written when the type key cannot be made; other failures are passed
// over, as start-up goes on without them.
void RegisterAcuType(const std::filesystem::path& executable, platform::RegistryStore& registry,
                     const AcuAssociationPlaces& places);

}  // namespace sonoxa
