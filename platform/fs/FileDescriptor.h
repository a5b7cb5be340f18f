#pragma once

#include <dirent.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <memory>
#include <span>

namespace platform {

// The system calls a published file goes through. Tests replace one to make it fail where a
// real disk seldom does (a sync, a rename).
struct FileOps {
    ssize_t (*write)(int, const void*, std::size_t) = ::write;
    int (*fsync)(int) = ::fsync;
    int (*rename)(const char*, const char*) = ::rename;
};

// A folder being listed, closed when dropped.
struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};
using UniqueDir = std::unique_ptr<DIR, DirCloser>;

// One open file descriptor, closed when dropped.
class UniqueFd {
  public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    ~UniqueFd() { reset(); }
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept;
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    int release();
    void reset(int fd = -1);
    // Closes now: 0, or the error close reported (a write the kernel could not finish).
    int close();

  private:
    int fd_ = -1;
};

// Writes every byte, going on after short writes and interruptions: 0, or the errno of the
// write that failed (ENOSPC for one that wrote nothing).
int writeAll(int fd, std::span<const std::byte> bytes, const FileOps& ops = {});

}  // namespace platform
