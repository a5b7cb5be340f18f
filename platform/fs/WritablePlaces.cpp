/*
 * Decides whether settings and output live beside the program or in the user's own folders. The
 * installed place is kept while its parent folder is writable or missing; keptAsInstalled makes
 * that choice for both settingsFileFor and folderFor. The former may also create the user's folder
 * and copy the installed settings into it, while the latter only picks a path.
 */
#include "platform/fs/WritablePlaces.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <system_error>
#include <vector>

#include "platform/fs/FileContents.h"
#include "platform/fs/InstalledLayout.h"
#include "platform/fs/UserFolders.h"

namespace platform {

namespace {

// The effective group is tested apart because getgroups need not list it.
bool inGroup(gid_t group) {
    if (group == ::getegid()) {
        return true;
    }
    const int count = ::getgroups(0, nullptr);
    std::vector<gid_t> groups(static_cast<std::size_t>(count > 0 ? count : 0));
    // If the first call failed, count is -1 and this one fails too, so the loop does not run and
    // the answer is no.
    const int got = ::getgroups(count, groups.data());
    for (int i = 0; i < got; ++i) {
        if (groups[static_cast<std::size_t>(i)] == group) {
            return true;
        }
    }
    return false;
}

// A missing folder is left to the caller as before: it is no sign of a system install.
bool keptAsInstalled(const std::filesystem::path& folder) {
    std::error_code error;
    return std::filesystem::is_directory(folder, error) && !folderWritable(folder);
}

}  // namespace

bool folderWritable(const std::filesystem::path& folder) {
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0) {
        return false;
    }
    // Only one class of bits applies, as in the kernel's own check: an owner without the write bit
    // is refused even when the group has it.
    const mode_t bit = status.st_uid == ::geteuid() ? S_IWUSR
                       : inGroup(status.st_gid)     ? S_IWGRP
                                                    : S_IWOTH;
    // Both tests are needed: root passes faccessat whatever the bits say, and the bits do not show
    // a read-only mount. AT_EACCESS checks the effective ids, matching geteuid above.
    return (status.st_mode & bit) != 0 &&
           ::faccessat(AT_FDCWD, folder.c_str(), W_OK, AT_EACCESS) == 0;
}

std::filesystem::path settingsFileFor(const std::filesystem::path& installed,
                                      const std::filesystem::path& userCopy) {
    if (!keptAsInstalled(installed.parent_path())) {
        return installed;
    }
    std::error_code error;
    std::filesystem::create_directories(userCopy.parent_path(), error);
    // An existing copy is left alone, so the user's changes survive. The user's path is returned
    // even when the folder or copy could not be made.
    if (!std::filesystem::exists(userCopy, error) &&
        std::filesystem::is_regular_file(installed, error)) {
        // Seeded whole under a temporary name, so a program starting at the same time reads
        // either no copy or all of it.
        if (const auto text = readFileContents(installed)) {
            replaceFileContents(userCopy, *text);
        }
    }
    return userCopy;
}

// Tests the parent because the folder itself may not exist yet.
std::filesystem::path folderFor(const std::filesystem::path& installed,
                                const std::filesystem::path& userFolder) {
    return keptAsInstalled(installed.parent_path()) ? userFolder : installed;
}

std::filesystem::path clipMakerSettingsFile(const std::filesystem::path& appFolder) {
    return settingsFileFor(
        appFolder / layout::kClipMakerSettings,
        configHome() / layout::kClipMakerUserFolder / layout::kClipMakerSettings);
}

std::filesystem::path converterSettingsFile(const std::filesystem::path& converterFolder) {
    return settingsFileFor(
        converterFolder / layout::kConverterSettings,
        configHome() / layout::kConverterUserFolder / layout::kConverterSettings);
}

std::filesystem::path fallbackOutputFolder(const std::filesystem::path& converterFolder) {
    return folderFor(converterFolder / layout::kFallbackOutputFolder,
                     dataHome() / layout::kConverterUserFolder / layout::kFallbackOutputFolder);
}

}  // namespace platform
