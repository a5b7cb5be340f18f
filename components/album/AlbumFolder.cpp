/*
 * Copies packed files out of an open program file, by their offsets and sizes, into a folder on
 * disk. runFolderPlaces lists the places that could hold such a folder, and unpackIntoRunFolder
 * tries them in the order given, making a new folder in each until one takes all the files. A
 * failed attempt removes what it wrote before the next one starts or the error leaves. Copying can
 * be stopped from outside through an atomic flag.
 */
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

#include "common/abi/AlbumFormat.h"
#include "platform/fs/UserFolders.h"

namespace album {

namespace {

static_assert(kRunLockName.size() >= sonoxa::album::kNameBytes);

// A missing folder fails at statvfs, and one on a noexec mount is refused because no program could
// be started from it.
bool runsPrograms(const std::filesystem::path& folder) {
    struct statvfs system {};
    return !folder.empty() && folder.is_absolute() && ::statvfs(folder.c_str(), &system) == 0 &&
           (system.f_flag & ST_NOEXEC) == 0;
}

void copyOut(int program, const PackedFile& file, int out, std::array<std::uint8_t, 65536>& buffer,
             const std::filesystem::path& folder, const std::atomic<int>* stop) {
    std::uint64_t done = 0;
    while (done < file.size) {
        // The flag is looked at before each block, so at most one buffer of 64 KiB is still
        // written after it is set. A null `stop` means the copy cannot be interrupted.
        if (stop != nullptr && stop->load() != 0) {
            throw UnpackStopped(stop->load());
        }
        const auto want =
            static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), file.size - done));
        // pread takes its place from the arguments and leaves the descriptor's own position alone.
        const ssize_t n =
            ::pread(program, buffer.data(), want, static_cast<off_t>(file.offset + done));
        if (n <= 0) {
            // A result of 0 means the program file ended before the packed file did; errno is not
            // set then, so EIO stands in for it.
            throw platform::pathError("cannot read the album for", folder / file.name,
                                      n < 0 ? errno : EIO);
        }
        const int error = platform::writeAll(
            out, std::as_bytes(std::span(buffer.data(), static_cast<std::size_t>(n))));
        if (error != 0) {
            throw platform::pathError("cannot write", folder / file.name, error);
        }
        done += static_cast<std::uint64_t>(n);
    }
}

}  // namespace

std::vector<std::filesystem::path> runFolderPlaces() {
    std::vector<std::filesystem::path> candidates;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) {
        candidates.emplace_back(runtime);
    }
    const char* cache = std::getenv("XDG_CACHE_HOME");
    // A cache path that is not absolute is passed over in favour of ~/.cache.
    candidates.push_back(cache != nullptr && *cache == '/' ? std::filesystem::path(cache)
                                                           : platform::homeFolder() / ".cache");
    candidates.emplace_back("/tmp");
    std::vector<std::filesystem::path> places;
    for (const auto& place : candidates) {
        std::error_code error;
        // The error is dropped on purpose: runsPrograms decides next whether the folder can be
        // used.
        std::filesystem::create_directories(place, error);
        if (runsPrograms(place)) {
            places.push_back(place);
        }
    }
    return places;
}

RunFolder makeRunFolder(const std::filesystem::path& place) {
    return platform::makeRunFolder(place, kAlbumRunFolder);
}

void unpack(int program, const std::filesystem::path& folder, FolderLink link,
            const std::vector<PackedFile>& files, const std::atomic<int>* stop) {
    // The files are created and removed relative to this descriptor, so they stay in the same
    // directory even if the path is renamed or replaced meanwhile.
    const platform::UniqueFd directory(::open(
        folder.c_str(),
        O_RDONLY | O_DIRECTORY | O_CLOEXEC | (link == FolderLink::Refused ? O_NOFOLLOW : 0)));
    if (!directory) {
        throw platform::pathError("cannot open", folder, errno);
    }
    std::array<std::uint8_t, 65536> buffer{};
    std::vector<const PackedFile*> created;
    try {
        for (const auto& file : files) {
            // Only the player gets the execute permission; the rest are readable and writable by
            // the owner alone.
            const mode_t mode = file.name == sonoxa::album::kPlayerName ? 0700 : 0600;
            // O_EXCL makes an existing file of that name an error instead of overwriting it, and
            // since it never reaches `created`, the cleanup leaves it in place.
            const platform::UniqueFd out(
                ::openat(directory.get(), file.name.c_str(),
                         O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
            if (!out) {
                throw platform::pathError("cannot create", folder / file.name, errno);
            }
            // Noted before the copy, so that a file left half written is removed too.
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

RunFolder unpackIntoRunFolder(int program, const std::vector<PackedFile>& files,
                              const std::vector<std::filesystem::path>& places,
                              const std::atomic<int>* stop) {
    // This one is thrown as it stands only when `places` is empty; otherwise the latest place's
    // error replaces it.
    UnpackError last("no folder takes the album", 0);
    for (const auto& place : places) {
        RunFolder folder;
        try {
            folder = makeRunFolder(place);
        } catch (const UnpackError& error) {
            last = error;
            continue;
        }
        try {
            unpack(program, folder.path, FolderLink::Refused, files, stop);
            return folder;
        } catch (const UnpackError& error) {
            // The partly filled folder goes first, whether the error is passed on or the next
            // place is tried.
            platform::removeRunFolder(folder);
            // A small $XDG_RUNTIME_DIR must not keep a large album from ~/.cache.
            if (error.error() != ENOSPC && error.error() != EDQUOT) {
                throw;
            }
            last = error;
        } catch (...) {
            // Covers whatever is not an UnpackError; no other place is tried after it.
            platform::removeRunFolder(folder);
            throw;
        }
    }
    throw last;
}

}  // namespace album
