/*
 * Turns the names a skin uses into paths on disk and loads its bitmaps. resolveSkinFolder()
 * chooses the folder that skinFilePath() then searches step by step, and loadSkinBitmap() reads
 * pictures through that same lookup.
 */
#include "sonoxa/skin/SkinFolder.h"

#include <unistd.h>

#include <QString>
#include <algorithm>

#include "platform/fs/FileLookup.h"
#include "platform/fs/InstalledLayout.h"

namespace sonoxa {

namespace {

// What a change of the current directory would need: a folder we may search.
bool canEnter(const std::filesystem::path& folder) {
    // The error_code overload reports a missing folder as false instead of throwing.
    std::error_code ec;
    return std::filesystem::is_directory(folder, ec) && access(folder.c_str(), X_OK) == 0;
}

std::filesystem::path skinsRoot(const std::filesystem::path& appFolder) {
    const auto found = platform::findIgnoringCase(appFolder / platform::layout::kSkinFolder);
    return found ? *found : appFolder / platform::layout::kSkinFolder;
}

}  // namespace

std::filesystem::path resolveSkinFolder(const std::filesystem::path& appFolder,
                                        const std::optional<std::string>& skinName) {
    const auto root = skinsRoot(appFolder);
    // Without a skin name the root itself is tried as the skin folder.
    const auto folder = skinName ? skinFilePath(root, *skinName) : root;
    return canEnter(folder) ? folder : root / "default";
}

std::string skinIniName(int uiLanguage) {
    return uiLanguage == 1 ? "SKIN936.ini" : "skin.ini";
}

std::filesystem::path skinFilePath(const std::filesystem::path& folder, std::string_view name) {
    std::string relative(name);
    std::replace(relative.begin(), relative.end(), '\\', '/');
    // Each step of the name is looked up in the folder the previous one found.
    std::filesystem::path path = folder;
    // relative_path() drops a leading slash, which would otherwise make the join discard the
    // folder.
    for (const auto& part : std::filesystem::path(relative).relative_path()) {
        const auto found = platform::findIgnoringCase(path / part);
        // A step that is not found stays as written, so the returned path may not exist.
        path = found ? *found : path / part;
    }
    return path;
}

QImage loadSkinBitmap(const std::filesystem::path& folder, std::string_view name) {
    if (name.empty()) {
        return {};
    }
    const QImage image(QString::fromStdString(skinFilePath(folder, name).string()));
    return image.isNull() ? image : image.convertToFormat(QImage::Format_RGB32);
}

}  // namespace sonoxa
