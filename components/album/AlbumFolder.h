#pragma once

#include <atomic>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "components/album/AlbumPayload.h"
#include "platform/fs/FileDescriptor.h"
#include "platform/fs/PathError.h"
#include "platform/fs/RunFolder.h"

namespace album {

// A file that could not be made, read or written; error() is its errno.
using UnpackError = platform::PathError;

// A signal asked the stub to end before the album was unpacked whole.
class UnpackStopped : public std::exception {
  public:
    explicit UnpackStopped(int signal) : signal_(signal) {}
    int signal() const { return signal_; }
    const char* what() const noexcept override { return "stopped"; }

  private:
    int signal_;
};

// Where run folders go, in order: $XDG_RUNTIME_DIR, $XDG_CACHE_HOME (or ~/.cache), /tmp, made
// when missing; only those not mounted noexec.
std::vector<std::filesystem::path> runFolderPlaces();

// The lock file of a run folder: longer than any record's name, so no packed file is called so.
inline constexpr std::string_view kRunLockName = ".Kalpo-holds-this-while-its-album-plays";

// An album's run folders: "album-XXXXXX", 0700, holding the lock that tells later starts its
// stub still runs; the lock is held for as long as the folder object lives.
inline constexpr platform::RunFolderKind kAlbumRunFolder{"album-", kRunLockName};
using platform::RunFolder;

// Makes a run folder in `place`. Throws UnpackError.
RunFolder makeRunFolder(const std::filesystem::path& place);

// Whether the folder's own path may be a link: a run folder never is; the user's --extract
// folder may be one or lie under one.
enum class FolderLink { Refused, Followed };

// Writes the packed files of `program` into `folder`, each as a new file (never through a
// link, never over one that exists); the player may run, the others are the user's to read.
// Throws UnpackError naming the file, or UnpackStopped when `stop` holds a signal, after
// removing the files it created. `stop` is looked at between chunks.
void unpack(int program, const std::filesystem::path& folder, FolderLink link,
            const std::vector<PackedFile>& files, const std::atomic<int>* stop = nullptr);

// Makes a run folder in the first place that takes one and unpacks the album there; a place
// without room for it all (ENOSPC, EDQUOT) loses the part folder and the next is tried. Throws
// UnpackError or UnpackStopped, leaving no folder of its own.
RunFolder unpackIntoRunFolder(int program, const std::vector<PackedFile>& files,
                              const std::vector<std::filesystem::path>& places,
                              const std::atomic<int>* stop);

}  // namespace album
