/*
 * Reads a file whole into memory and replaces one through a staged copy, reporting failure by
 * return value, which lets writePrivateProfileString give up before it changes anything.
 */
#include "platform/ini/FileContents.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/fs/FileDescriptor.h"
#include "platform/fs/StagedFile.h"

namespace platform {

std::optional<std::string> readFileContents(const std::filesystem::path& file) {
    const UniqueFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd) {
        return errno == ENOENT ? std::optional<std::string>(std::string()) : std::nullopt;
    }
    std::string contents;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        // A signal can interrupt the read before any byte arrives; that is no failure, so the read
        // is tried again.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return std::nullopt;
        }
        if (got == 0) {
            break;
        }
        contents.append(buffer, static_cast<std::size_t>(got));
    }
    return contents;
}

bool replaceFileContents(const std::filesystem::path& file, std::string_view contents) {
    struct stat old {};
    // Only the permission bits are taken, without the file type; a file that cannot be examined,
    // such as a missing one, gets 0644.
    const mode_t mode = ::stat(file.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    try {
        StagedFile staged(file);
        staged.setPermissions(mode);
        staged.write({reinterpret_cast<const std::uint8_t*>(contents.data()), contents.size()});
        staged.commit();
        return true;
    } catch (const FileError&) {
        return false;
    }
}

}  // namespace platform
