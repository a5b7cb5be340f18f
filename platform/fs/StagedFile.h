#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>

#include "platform/fs/FileDescriptor.h"

namespace platform {

// A file that could not be written, named in the message: "cannot write 'file': reason".
class FileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The one way an output is published: written under a hidden temporary name beside its final
// one (created exclusively, so concurrent writers never meet), its data synced, renamed into
// place, then the folder synced, so readers, a crash or a power cut see the old file or the
// whole new one. Dropped without commit(), or when any step fails, the temporary is removed.
// Another process may write the temporary by its path; commit() syncs what it wrote as well.
// The first one made in a folder removes what crashed processes left there.
class StagedFile {
  public:
    // Throws FileError when the folder takes no new file.
    explicit StagedFile(const std::filesystem::path& finalPath, const FileOps& ops = {});
    ~StagedFile();
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    // All throw FileError naming the final file, the temporary already removed.
    void write(std::span<const std::uint8_t> bytes);
    void setPermissions(mode_t mode);
    void commit();

    std::uint64_t bytesWritten() const { return bytesWritten_; }
    const std::filesystem::path& temporaryPath() const { return tempPath_; }
    // For writers that need a descriptor of their own (dup it); valid until commit().
    int descriptor() const { return fd_.get(); }

  private:
    [[noreturn]] void fail(int error);

    std::filesystem::path finalPath_;
    std::filesystem::path tempPath_;
    FileOps ops_;
    UniqueFd fd_;
    std::uint64_t bytesWritten_ = 0;
    bool ownsTemporary_ = false;  // created and not yet renamed
};

}  // namespace platform
