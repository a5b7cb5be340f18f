#include "platform/fs/FileTimes.h"

#include <sys/stat.h>

namespace platform {

namespace {

bool notBefore(const timespec& a, const timespec& b) {
    return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec >= b.tv_nsec;
}

}  // namespace

bool changedAfter(const std::filesystem::path& file, const std::filesystem::path& than) {
    struct stat changed {};
    struct stat written {};
    if (::stat(file.c_str(), &changed) != 0 || ::stat(than.c_str(), &written) != 0) {
        return true;
    }
    // Within one clock tick of each other there is no telling which came first.
    return notBefore(changed.st_mtim, written.st_mtim) ||
           notBefore(changed.st_ctim, written.st_mtim);
}

}  // namespace platform
