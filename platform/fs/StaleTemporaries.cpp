#include "platform/fs/StaleTemporaries.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <memory>
#include <mutex>
#include <set>

#include "platform/fs/FileDescriptor.h"
#include "platform/text/Utf8Text.h"

namespace platform {

namespace {

constexpr std::string_view kSuffix = ".part";

bool processExists(pid_t pid) {
    // EPERM: it exists but is another user's.
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

// A regular file of this user that no writer holds locked: its creator's process id may stand
// for another process in another PID namespace or on another host sharing the folder, but
// every writer keeps its temporary locked until it is published.
bool abandoned(int folder, const char* name) {
    const UniqueFd file(
        ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat info {};
    return file && ::fstat(file.get(), &info) == 0 && S_ISREG(info.st_mode) &&
           info.st_uid == ::geteuid() && ::flock(file.get(), LOCK_EX | LOCK_NB) == 0;
}

}  // namespace

std::string temporaryNameFor(std::string_view finalName, pid_t creator, int attempt) {
    std::string ids = ".";
    ids += std::to_string(creator);
    ids += '-';
    ids += std::to_string(attempt);
    ids += kSuffix;
    // A final name near the file system's limit must still get a temporary: its end is cut,
    // never inside a UTF-8 character, as only the ids tell temporaries apart.
    const std::size_t room = NAME_MAX - 1 - ids.size();
    std::string name = ".";
    name += utf8PrefixOfBytes(finalName, room);
    name += ids;
    return name;
}

std::optional<pid_t> creatorOfTemporary(std::string_view name) {
    if (!name.starts_with('.') || !name.ends_with(kSuffix)) {
        return std::nullopt;
    }
    name.remove_suffix(kSuffix.size());
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos || dot < 2) {  // a final name of one character at least
        return std::nullopt;
    }
    const std::string_view ids = name.substr(dot + 1);
    pid_t pid = 0;
    const auto [afterPid, pidError] = std::from_chars(ids.data(), ids.data() + ids.size(), pid);
    if (pidError != std::errc() || pid <= 0 || afterPid == ids.data() + ids.size() ||
        *afterPid != '-') {
        return std::nullopt;
    }
    const char* const end = ids.data() + ids.size();
    int attempt = 0;
    const auto [afterAttempt, attemptError] = std::from_chars(afterPid + 1, end, attempt);
    if (attemptError != std::errc() || afterAttempt != end) {
        return std::nullopt;
    }
    return pid;
}

std::size_t removeStaleTemporaries(const std::filesystem::path& folder) {
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return 0;
    }
    const UniqueDir dir(::fdopendir(fd));
    if (!dir) {
        ::close(fd);
        return 0;
    }
    std::size_t removed = 0;
    while (const dirent* entry = ::readdir(dir.get())) {
        const auto creator = creatorOfTemporary(entry->d_name);
        if (!creator || *creator == ::getpid() || processExists(*creator)) {
            continue;
        }
        if (abandoned(fd, entry->d_name) && ::unlinkat(fd, entry->d_name, 0) == 0) {
            ++removed;
        }
    }
    return removed;
}

void removeStaleTemporariesOnce(const std::filesystem::path& folder) {
    // Shared by every thread that publishes; the sweep itself runs outside the lock.
    static std::mutex lock;
    static std::set<std::string> swept;
    {
        const std::lock_guard guard(lock);
        if (!swept.insert(folder.lexically_normal().string()).second) {
            return;
        }
    }
    removeStaleTemporaries(folder);
}

}  // namespace platform
