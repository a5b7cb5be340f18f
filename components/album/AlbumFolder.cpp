#include "components/album/AlbumFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/fs/UserFolders.h"
#include "sonoxa/abi/AlbumFormat.h"

namespace album {

namespace {

constexpr std::string_view kFolderPrefix = "album-";
constexpr std::size_t kFolderNameSize = kFolderPrefix.size() + 6;  // mkdtemp's XXXXXX

static_assert(kRunLockName.size() >= sonoxa::album::kNameBytes);

// A stub writes its lock right after taking it; one still empty after this long never will.
constexpr std::time_t kSetUpSeconds = 60;

// Player files may make folders; deeper than this is no album's.
constexpr int kMaxDepth = 16;

UnpackError failure(const std::string& what, const std::filesystem::path& file, int error) {
    std::string text = what;
    text.append(" '").append(file.string()).append("': ").append(std::strerror(error));
    return UnpackError(text, error);
}

bool runsPrograms(const std::filesystem::path& folder) {
    struct statvfs system {};
    return !folder.empty() && folder.is_absolute() && ::statvfs(folder.c_str(), &system) == 0 &&
           (system.f_flag & ST_NOEXEC) == 0;
}

void copyOut(int program, const PackedFile& file, int out, std::array<std::uint8_t, 65536>& buffer,
             const std::filesystem::path& folder, const std::atomic<int>* stop) {
    std::uint64_t done = 0;
    while (done < file.size) {
        if (stop != nullptr && stop->load() != 0) {
            throw UnpackStopped(stop->load());
        }
        const auto want =
            static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), file.size - done));
        const ssize_t n =
            ::pread(program, buffer.data(), want, static_cast<off_t>(file.offset + done));
        if (n <= 0) {
            throw failure("cannot read the album for", folder / file.name, n < 0 ? errno : EIO);
        }
        const int error = platform::writeAll(
            out, std::as_bytes(std::span(buffer.data(), static_cast<std::size_t>(n))));
        if (error != 0) {
            throw failure("cannot write", folder / file.name, error);
        }
        done += static_cast<std::uint64_t>(n);
    }
}

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

// The names in the folder `fd`, but "." and "..".
std::vector<std::string> entriesOf(int fd) {
    std::vector<std::string> names;
    const int copy = ::dup(fd);
    const std::unique_ptr<DIR, DirCloser> dir(copy >= 0 ? ::fdopendir(copy) : nullptr);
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
        const platform::UniqueFd inner(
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

// Whether the stub of the run folder `folder` still runs. A stub takes its lock before it
// writes its pid there, so a lock not held but written was left behind; one not held and empty
// may be its stub's between the two, unless it is old.
Owner ownerOf(int folder) {
    const platform::UniqueFd lock(::openat(
        folder, kRunLockName.data(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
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

std::vector<std::filesystem::path> RunFolderPlaces() {
    std::vector<std::filesystem::path> candidates;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) {
        candidates.emplace_back(runtime);
    }
    const char* cache = std::getenv("XDG_CACHE_HOME");
    candidates.push_back(cache != nullptr && *cache == '/' ? std::filesystem::path(cache)
                                                           : platform::homeFolder() / ".cache");
    candidates.emplace_back("/tmp");
    std::vector<std::filesystem::path> places;
    for (const auto& place : candidates) {
        std::error_code error;
        std::filesystem::create_directories(place, error);
        if (runsPrograms(place)) {
            places.push_back(place);
        }
    }
    return places;
}

RunFolder MakeRunFolder(const std::filesystem::path& place) {
    std::string pattern = (place / kFolderPrefix).string().append("XXXXXX");
    if (::mkdtemp(pattern.data()) == nullptr) {  // mode 0700
        throw failure("cannot make a folder in", place, errno);
    }
    RunFolder folder{pattern, {}};
    const platform::UniqueFd directory(
        ::open(pattern.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (directory) {
        folder.lock.reset(::openat(directory.get(), kRunLockName.data(),
                                   O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    }
    const std::string pid = std::to_string(::getpid());
    int error = !folder.lock ? errno : ::flock(folder.lock.get(), LOCK_EX) != 0 ? errno : 0;
    if (error == 0) {
        error = platform::writeAll(folder.lock.get(), std::as_bytes(std::span(pid)));
    }
    if (error != 0) {
        RemoveRunFolder(folder);
        throw failure("cannot lock", folder.path / kRunLockName, error);
    }
    return folder;
}

std::size_t RemoveAbandonedRunFolders(const std::filesystem::path& place) {
    const platform::UniqueFd placeFd(::open(place.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!placeFd) {
        return 0;
    }
    std::size_t removed = 0;
    for (const auto& name : entriesOf(placeFd.get())) {
        if (!name.starts_with(kFolderPrefix) || name.size() != kFolderNameSize) {
            continue;
        }
        const platform::UniqueFd folder(
            ::openat(placeFd.get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        struct stat info {};
        if (!folder || !ownedFolder(folder.get(), info)) {
            continue;
        }
        switch (ownerOf(folder.get())) {
            case Owner::Running:
                continue;
            case Owner::Gone:
                removeContents(folder.get(), 0);
                break;
            case Owner::NoLock:
                // A stub may be about to lock it, and an older stub's runs without a lock: only
                // an old empty folder goes.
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

void Unpack(int program, const std::filesystem::path& folder, const std::vector<PackedFile>& files,
            const std::atomic<int>* stop) {
    const platform::UniqueFd directory(
        ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!directory) {
        throw failure("cannot open", folder, errno);
    }
    std::array<std::uint8_t, 65536> buffer{};
    std::vector<const PackedFile*> created;
    try {
        for (const auto& file : files) {
            const mode_t mode = file.name == sonoxa::album::kPlayerName ? 0700 : 0600;
            const platform::UniqueFd out(
                ::openat(directory.get(), file.name.c_str(),
                         O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
            if (!out) {
                throw failure("cannot create", folder / file.name, errno);
            }
            created.push_back(&file);
            copyOut(program, file, out.get(), buffer, folder, stop);
        }
    } catch (...) {
        // Only what this run created goes: an --extract folder may hold the user's files.
        for (const PackedFile* file : created) {
            ::unlinkat(directory.get(), file->name.c_str(), 0);
        }
        throw;
    }
}

RunFolder UnpackIntoRunFolder(int program, const std::vector<PackedFile>& files,
                              const std::vector<std::filesystem::path>& places,
                              const std::atomic<int>* stop) {
    UnpackError last("no folder takes the album", 0);
    for (const auto& place : places) {
        RunFolder folder;
        try {
            folder = MakeRunFolder(place);
        } catch (const UnpackError& error) {
            last = error;
            continue;
        }
        try {
            Unpack(program, folder.path, files, stop);
            return folder;
        } catch (const UnpackError& error) {
            RemoveRunFolder(folder);
            // A small $XDG_RUNTIME_DIR must not keep a large album from ~/.cache.
            if (error.error() != ENOSPC && error.error() != EDQUOT) {
                throw;
            }
            last = error;
        } catch (...) {
            RemoveRunFolder(folder);
            throw;
        }
    }
    throw last;
}

void RemoveRunFolder(RunFolder& folder) {
    const platform::UniqueFd directory(
        ::open(folder.path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (directory) {
        removeContents(directory.get(), 0);
        ::rmdir(folder.path.c_str());
    }
    folder.lock.reset();
}

}  // namespace album
