#include "components/album/AlbumFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string>

#include "platform/fs/FileDescriptor.h"
#include "platform/fs/UserFolders.h"
#include "sonoxa/abi/AlbumFormat.h"

namespace album {

namespace {

std::runtime_error failure(const std::string& what, const std::filesystem::path& file, int error) {
    std::string text = what;
    text.append(" '").append(file.string()).append("': ").append(std::strerror(error));
    return std::runtime_error(text);
}

bool runsPrograms(const std::filesystem::path& folder) {
    struct statvfs system {};
    return !folder.empty() && folder.is_absolute() && ::statvfs(folder.c_str(), &system) == 0 &&
           (system.f_flag & ST_NOEXEC) == 0;
}

void copyOut(int program, const PackedFile& file, int out, std::array<std::uint8_t, 65536>& buffer,
             const std::filesystem::path& folder) {
    std::uint64_t done = 0;
    while (done < file.size) {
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

}  // namespace

std::filesystem::path MakeRunFolder() {
    std::vector<std::filesystem::path> places;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) {
        places.emplace_back(runtime);
    }
    const char* cache = std::getenv("XDG_CACHE_HOME");
    places.push_back(cache != nullptr && *cache == '/' ? std::filesystem::path(cache)
                                                       : platform::homeFolder() / ".cache");
    places.emplace_back("/tmp");
    for (const auto& place : places) {
        std::error_code error;
        std::filesystem::create_directories(place, error);
        if (!runsPrograms(place)) {
            continue;
        }
        std::string pattern = (place / "album-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) {  // mode 0700
            return pattern;
        }
    }
    throw std::runtime_error("no folder takes the album");
}

void Unpack(int program, const std::filesystem::path& folder,
            const std::vector<PackedFile>& files) {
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
            copyOut(program, file, out.get(), buffer, folder);
        }
    } catch (const std::runtime_error&) {
        // Only what this run created goes: an --extract folder may hold the user's files.
        for (const PackedFile* file : created) {
            ::unlinkat(directory.get(), file->name.c_str(), 0);
        }
        throw;
    }
}

void RemoveUnpacked(const std::filesystem::path& folder, const std::vector<PackedFile>& files,
                    bool folderToo) {
    const platform::UniqueFd directory(
        ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!directory) {
        return;
    }
    for (const auto& file : files) {
        ::unlinkat(directory.get(), file.name.c_str(), 0);
    }
    if (folderToo) {
        ::rmdir(folder.c_str());
    }
}

}  // namespace album
