#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// $HOME, or the password database's home when it is unset or empty.
std::filesystem::path homeFolder();

// The XDG base folders: the variable when it holds an absolute path (relative values are to be
// ignored, as the base-directory rules say), else ~/.config and ~/.local/share.
std::filesystem::path configHome();
std::filesystem::path dataHome();

// The user's documents folder: XDG_DOCUMENTS_DIR of user-dirs.dirs when it is a folder, else
// ~/Documents when there is one, else the home folder.
std::filesystem::path documentsFolder();

// "~" and "~/..." name the home folder; every other path comes back as it was.
std::string expandHome(std::string_view path);

}  // namespace platform
