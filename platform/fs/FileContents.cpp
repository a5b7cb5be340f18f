/*
 * Reads small files whole and replaces them in one step. Failures come back as an empty optional
 * or false, so callers need no handler for FileError.
 */
#include "platform/fs/FileContents.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/fs/FileDescriptor.h"
#include "platform/fs/StagedFile.h"

namespace platform {

std::optional<std::string> readFileContents(const std::filesystem::path& file) {
    // Not blocking: a FIFO at the name must not hold the program for ever.
    const UniqueFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!fd) {
        // Only a missing file counts as empty; a refused permission, for one, gives nothing.
        return errno == ENOENT ? std::optional<std::string>(std::string()) : std::nullopt;
    }
    struct stat info {};
    // Asks the open descriptor, not the path, so the checks hold for the very file that is read
    // below.
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
        info.st_size > kMaxContentsBytes) {
        return std::nullopt;
    }
    std::string contents;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        // A signal interrupted the read before any byte came; it is simply tried again.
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
    // A link (a dotfile manager's) stays a link: the file it leads to is replaced.
    std::error_code error;
    std::filesystem::path target = file;
    if (std::filesystem::is_symlink(file, error)) {
        // Renaming over the link itself would put a plain file in its place.
        target = std::filesystem::weakly_canonical(file, error);
        if (error) {
            return false;
        }
    }
    struct stat old {};
    // The mask keeps the permission bits, set-id and sticky bits and drops the file type. A new
    // file gets 0644.
    const mode_t mode = ::stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    try {
        StagedFile staged(target);
        staged.setPermissions(mode);
        staged.write({reinterpret_cast<const std::uint8_t*>(contents.data()), contents.size()});
        staged.commit();
        return true;
    } catch (const FileError&) {
        return false;
    }
}

}  // namespace platform
