#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

namespace platform::media {

// An output file written under a temporary name in its final folder and renamed into place
// by commit(), so a reader never sees it half written. Dropped without commit(), it is removed.
// Another process may write the temporary file by its path instead.
class StagedFile {
  public:
    // Throws MediaError when the folder takes no new file.
    explicit StagedFile(const std::filesystem::path& finalPath);
    ~StagedFile();
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    // Both throw MediaError naming the final file.
    void write(std::span<const std::uint8_t> bytes);
    void commit();

    std::uint64_t bytesWritten() const { return bytesWritten_; }
    const std::filesystem::path& temporaryPath() const { return tempPath_; }

  private:
    [[noreturn]] void fail(int error) const;

    std::filesystem::path finalPath_;
    std::filesystem::path tempPath_;
    int fd_ = -1;
    std::uint64_t bytesWritten_ = 0;
    bool committed_ = false;
};

}  // namespace platform::media
