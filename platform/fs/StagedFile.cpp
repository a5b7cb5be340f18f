#include "platform/fs/StagedFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "platform/fs/StaleTemporaries.h"

namespace platform {

namespace {

std::filesystem::path folderOf(const std::filesystem::path& file) {
    return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

// Without this the rename itself may not survive a power cut. Best effort: some file systems
// cannot sync a folder, and the file is already in place.
void syncFolder(const std::filesystem::path& folder) {
    const UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd) {
        ::fsync(fd.get());
    }
}

}  // namespace

StagedFile::StagedFile(const std::filesystem::path& finalPath, const FileOps& ops)
    : finalPath_(finalPath), ops_(ops) {
    const auto folder = folderOf(finalPath_);
    removeStaleTemporariesOnce(folder);
    // Two writers started on the same folder each get their own name.
    constexpr int kAttempts = 100;
    const std::string name = finalPath_.filename().string();
    for (int attempt = 0; !fd_ && attempt < kAttempts; ++attempt) {
        tempPath_ = folder / temporaryNameFor(name, ::getpid(), attempt);
        fd_.reset(::open(tempPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (!fd_ && errno != EEXIST) {
            fail(errno);
        }
    }
    if (!fd_) {
        fail(EEXIST);
    }
    ownsTemporary_ = true;
    // Held until the file is published, so no sweep takes it for abandoned: not even one in
    // another PID namespace or on another host sharing the folder. A file system without locks
    // refuses it, and then no sweep there can lock the file either.
    ::flock(fd_.get(), LOCK_EX | LOCK_NB);
}

StagedFile::~StagedFile() {
    fd_.reset();
    if (ownsTemporary_) {
        ::unlink(tempPath_.c_str());
    }
}

void StagedFile::write(std::span<const std::uint8_t> bytes) {
    if (const int error = writeAll(fd_.get(), std::as_bytes(bytes), ops_)) {
        fail(error);
    }
    bytesWritten_ += bytes.size();
}

void StagedFile::setPermissions(mode_t mode) {
    if (::fchmod(fd_.get(), mode) != 0) {
        fail(errno);
    }
}

void StagedFile::commit() {
    if (ops_.fsync(fd_.get()) != 0) {
        fail(errno);
    }
    if (const int error = fd_.close()) {
        fail(error);
    }
    if (ops_.rename(tempPath_.c_str(), finalPath_.c_str()) != 0) {
        fail(errno);
    }
    ownsTemporary_ = false;
    syncFolder(folderOf(finalPath_));
}

void StagedFile::fail(int error) {
    fd_.reset();
    if (ownsTemporary_) {
        ::unlink(tempPath_.c_str());
        ownsTemporary_ = false;
    }
    std::string why = "cannot write '";
    why += finalPath_.string();
    why += "': ";
    why += std::generic_category().message(error);
    throw FileError(why);
}

}  // namespace platform
