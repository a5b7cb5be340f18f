#pragma once

#include <filesystem>
#include <string>

namespace xevo {

// A hidden file reserved beside the target, for the server to write; renamed onto the target
// by commit() (atomic, as both lie in one folder) and removed in every other case.
class TemporaryTarget {
  public:
    // Throws std::runtime_error with a sentence for the user when the folder takes no file.
    explicit TemporaryTarget(const std::filesystem::path& target);
    ~TemporaryTarget();
    TemporaryTarget(const TemporaryTarget&) = delete;
    TemporaryTarget& operator=(const TemporaryTarget&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Replaces an existing target. Throws std::runtime_error when the rename fails.
    void commit();

  private:
    std::filesystem::path target_;
    std::filesystem::path path_;
    bool committed_ = false;
};

// "cannot write 'file': reason", the sentence every write failure of the engine uses.
std::string cannotWriteText(const std::filesystem::path& file, int error);

}  // namespace xevo
