/*
 * Persists a RegistryTree in one text file and keeps nothing in memory between calls but the path.
 * Queries go through load(), which parses the file anew and takes no lock. Changes go through
 * update(), which holds an exclusive lock from the read to the replacement and writes only when
 * the text differs.
 */
#include "platform/registry/RegistryStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/fs/FileContents.h"
#include "platform/fs/InstalledLayout.h"
#include "platform/fs/UserFolders.h"

namespace platform {

namespace {

// The store is replaced by renames, so the lock lives on a file of its own that stays put.
class ExclusiveLock {
  public:
    // Blocks until the present holder lets go. An interrupted wait is retried; on another error
    // the descriptor is closed and set to -1, which held() reports.
    explicit ExclusiveLock(const std::filesystem::path& file)
        : fd_(::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
        while (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0) {
            if (errno != EINTR) {
                ::close(fd_);
                fd_ = -1;
            }
        }
    }
    ~ExclusiveLock() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    ExclusiveLock(const ExclusiveLock&) = delete;
    ExclusiveLock& operator=(const ExclusiveLock&) = delete;

    bool held() const { return fd_ >= 0; }

  private:
    int fd_;
};

}  // namespace

std::filesystem::path RegistryStore::defaultFile() {
    return configHome() / layout::kConverterUserFolder / "registry";
}

RegistryStore::RegistryStore(std::filesystem::path file) : file_(std::move(file)) {}

bool RegistryStore::createKey(std::string_view key) {
    return update([&](RegistryTree& tree) { return tree.createKey(key); });
}

bool RegistryStore::keyExists(std::string_view key) const {
    return load().keyExists(key);
}

bool RegistryStore::setValue(std::string_view key, std::string_view name, std::string_view value) {
    return update([&](RegistryTree& tree) { return tree.setValue(key, name, value); });
}

std::optional<std::string> RegistryStore::value(std::string_view key, std::string_view name) const {
    return load().value(key, name);
}

bool RegistryStore::deleteValue(std::string_view key, std::string_view name) {
    return update([&](RegistryTree& tree) { return tree.deleteValue(key, name); });
}

std::vector<std::string> RegistryStore::subkeys(std::string_view key) const {
    return load().subkeys(key);
}

RegistryTree RegistryStore::load() const {
    // A file that cannot be read counts as an empty tree here, so lookups find nothing instead of
    // failing.
    return RegistryTree::parse(readFileContents(file_).value_or(std::string()));
}

bool RegistryStore::update(const std::function<bool(RegistryTree&)>& change) {
    std::error_code ignored;
    // The error can be ignored: without the folder the lock file cannot be opened, and the held()
    // check below returns false.
    std::filesystem::create_directories(file_.parent_path(), ignored);
    auto lockFile = file_;
    lockFile += ".lock";
    const ExclusiveLock lock(lockFile);
    if (!lock.held()) {
        return false;
    }
    // Read only once the lock is held, or a change made by another process in between would be
    // overwritten. Unlike load(), a failed read stops here, since going on from an empty tree
    // would replace all stored keys.
    const auto old = readFileContents(file_);
    if (!old) {
        return false;
    }
    auto tree = RegistryTree::parse(*old);
    // A refused change, such as deleting a value that is not there, leaves the file untouched.
    if (!change(tree)) {
        return false;
    }
    const auto text = tree.serialize();
    return text == *old || replaceFileContents(file_, text);
}

}  // namespace platform
