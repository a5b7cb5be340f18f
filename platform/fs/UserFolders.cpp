/*
 * Works out where the user's files belong, from environment variables first and from fallbacks
 * under the home folder otherwise. The XDG folders, the documents folder and the expansion of a
 * leading tilde rest on homeFolder(). Results are not cached, and no folder is created here.
 */
#include "platform/fs/UserFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <system_error>

namespace platform {

namespace {

std::filesystem::path baseFolder(const char* variable, const std::filesystem::path& fallback) {
    const char* value = std::getenv(variable);
    if (value != nullptr && value[0] == '/') {
        return value;
    }
    return homeFolder() / fallback;
}

}  // namespace

std::filesystem::path homeFolder() {
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] == '\0') {
        const passwd* user = ::getpwuid(::getuid());
        home = user != nullptr ? user->pw_dir : "/";
    }
    return home;
}

std::filesystem::path configHome() {
    return baseFolder("XDG_CONFIG_HOME", ".config");
}

std::filesystem::path dataHome() {
    return baseFolder("XDG_DATA_HOME", std::filesystem::path(".local") / "share");
}

std::filesystem::path documentsFolder() {
    // user-dirs.dirs holds shell assignments such as XDG_DOCUMENTS_DIR="$HOME/Documents".
    std::ifstream dirs(configHome() / "user-dirs.dirs");
    constexpr std::string_view kKey = "XDG_DOCUMENTS_DIR=\"";
    std::string line;
    while (std::getline(dirs, line)) {
        if (!line.starts_with(kKey) || !line.ends_with('"')) {
            continue;
        }
        std::string_view value(line);
        // For XDG_DOCUMENTS_DIR="$HOME/Docs" the line has 30 bytes and the key 19, so 10 are kept:
        // $HOME/Docs. A line that is the key alone makes the count wrap to a huge one, and substr
        // then gives an empty view.
        value = value.substr(kKey.size(), value.size() - kKey.size() - 1);
        std::filesystem::path folder;
        if (value.starts_with("$HOME/")) {
            folder = homeFolder() / std::string(value.substr(6));
        } else if (value.starts_with("/")) {
            folder = std::string(value);
        }
        std::error_code error;
        // Any other form of value leaves `folder` empty; the search then goes on, so the first
        // assignment naming an existing folder wins.
        if (!folder.empty() && std::filesystem::is_directory(folder, error)) {
            return folder;
        }
    }
    std::error_code error;
    const std::filesystem::path usual = homeFolder() / "Documents";
    return std::filesystem::is_directory(usual, error) ? usual : homeFolder();
}

std::string expandHome(std::string_view path) {
    if (path == "~" || path.starts_with("~/")) {
        // Joined as strings because the rest keeps its slash: path's operator/ would take "/a" of
        // "~/a" as absolute and drop the home folder.
        return homeFolder().string() + std::string(path.substr(1));
    }
    return std::string(path);
}

}  // namespace platform
