#include "platform/fs/RunFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform {

namespace {

constexpr std::size_t kUniqueLetters = 6;  // mkdtemp's XXXXXX

// A run writes its lock right after taking it; one still empty after this long never will.
constexpr std::time_t kSetUpSeconds = 60;

// Deeper than this is no run's own.
constexpr int kMaxDepth = 16;

// The names in the folder `fd`, but "." and "..".
std::vector<std::string> entriesOf(int fd) {
    std::vector<std::string> names;
    const int copy = ::dup(fd);
    const UniqueDir dir(copy >= 0 ? ::fdopendir(copy) : nullptr);
    if (!dir) {
        if (copy >= 0) {
            ::close(copy);
        }
        return names;
    }
    ::rewinddir(dir.get());
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") {
            names.emplace_back(name);
        }
    }
    return names;
}

// Everything inside the folder `fd`, never through a link.
void removeContents(int fd, int depth) {
    for (const auto& name : entriesOf(fd)) {
        if (::unlinkat(fd, name.c_str(), 0) == 0 || (errno != EISDIR && errno != EPERM) ||
            depth >= kMaxDepth) {
            continue;
        }
        const UniqueFd inner(
            ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (inner) {
            removeContents(inner.get(), depth + 1);
            ::unlinkat(fd, name.c_str(), AT_REMOVEDIR);
        }
    }
}

bool ownedFolder(int fd, struct stat& info) {
    return ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid();
}

enum class Owner { Running, Gone, NoLock };

// Whether the run of the folder `folder` still runs. A run takes its lock before it writes its
// pid there, so a lock not held but written was left behind; one not held and empty may be its
// run's between the two, unless it is old.
Owner ownerOf(int folder, std::string_view lockName) {
    const std::string name(lockName);
    const UniqueFd lock(
        ::openat(folder, name.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!lock) {
        return errno == ENOENT ? Owner::NoLock : Owner::Running;
    }
    struct stat info {};
    if (::flock(lock.get(), LOCK_EX | LOCK_NB) != 0 || ::fstat(lock.get(), &info) != 0 ||
        !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
        return Owner::Running;
    }
    return info.st_size > 0 || std::time(nullptr) - info.st_mtime > kSetUpSeconds ? Owner::Gone
                                                                                  : Owner::Running;
}

}  // namespace

RunFolder makeRunFolder(const std::filesystem::path& place, RunFolderKind kind) {
    std::string pattern = (place / kind.prefix).string().append(kUniqueLetters, 'X');
    if (::mkdtemp(pattern.data()) == nullptr) {  // mode 0700
        throw pathError("cannot make a folder in", place, errno);
    }
    RunFolder folder{pattern, {}};
    const std::string lockName(kind.lockName);
    const UniqueFd directory(
        ::open(pattern.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (directory) {
        folder.lock.reset(::openat(directory.get(), lockName.c_str(),
                                   O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    }
    const std::string pid = std::to_string(::getpid());
    int error = !folder.lock ? errno : ::flock(folder.lock.get(), LOCK_EX) != 0 ? errno : 0;
    if (error == 0) {
        error = writeAll(folder.lock.get(), std::as_bytes(std::span(pid)));
    }
    if (error != 0) {
        removeRunFolder(folder);
        throw pathError("cannot lock", folder.path / lockName, error);
    }
    return folder;
}

std::size_t removeAbandonedRunFolders(const std::filesystem::path& place, RunFolderKind kind) {
    const UniqueFd placeFd(::open(place.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!placeFd) {
        return 0;
    }
    std::size_t removed = 0;
    for (const auto& name : entriesOf(placeFd.get())) {
        if (!name.starts_with(kind.prefix) || name.size() != kind.prefix.size() + kUniqueLetters) {
            continue;
        }
        const UniqueFd folder(
            ::openat(placeFd.get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        struct stat info {};
        if (!folder || !ownedFolder(folder.get(), info)) {
            continue;
        }
        switch (ownerOf(folder.get(), kind.lockName)) {
            case Owner::Running:
                continue;
            case Owner::Gone:
                removeContents(folder.get(), 0);
                break;
            case Owner::NoLock:
                // A run may be about to lock it, and an older program's runs without a lock:
                // only an old empty folder goes.
                if (std::time(nullptr) - info.st_mtime <= kSetUpSeconds) {
                    continue;
                }
                break;
        }
        if (::unlinkat(placeFd.get(), name.c_str(), AT_REMOVEDIR) == 0) {
            ++removed;
        }
    }
    return removed;
}

void removeRunFolder(RunFolder& folder) {
    const UniqueFd directory(
        ::open(folder.path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (directory) {
        removeContents(directory.get(), 0);
        ::rmdir(folder.path.c_str());
    }
    folder.lock.reset();
}

}  // namespace platform
