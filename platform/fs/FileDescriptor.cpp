/*
 * Gives each descriptor a single holder, with -1 for none, and writes whole buffers through
 * replaceable system calls.
 */
#include "platform/fs/FileDescriptor.h"

#include <cerrno>

namespace platform {

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
    if (this != &other) {
        reset(other.release());
    }
    return *this;
}

int UniqueFd::release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

// The old descriptor is closed before the new one is stored, so `fd` must not be the one already
// held.
void UniqueFd::reset(int fd) {
    if (fd_ >= 0) {
        ::close(fd_);
    }
    fd_ = fd;
}

int UniqueFd::close() {
    if (fd_ < 0) {
        return 0;
    }
    // The descriptor is gone even when close fails: retrying could close another one.
    const int result = ::close(release());
    return result == 0 ? 0 : errno;
}

int writeAll(int fd, std::span<const std::byte> bytes, const FileOps& ops) {
    while (!bytes.empty()) {
        const ssize_t written = ops.write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        // A write without progress ends the loop, which would otherwise repeat it forever.
        if (written == 0) {
            return ENOSPC;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return 0;
}

}  // namespace platform
