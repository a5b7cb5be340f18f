#pragma once

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace platform {

// Whether a file system of this type (as the mount table names it) takes names without regard
// to letter case: FAT, exFAT, NTFS, SMB shares.
bool caseBlindFileSystem(std::string_view fileSystemType);

// Files told apart however their paths are spelled: an existing file by device and inode, any
// path by its canonical spelling (links and ".." resolved), folded to lower case for a
// case-blind folder. So a path through a link, with "..", or in another letter case meets the
// file it names.
class FileIdentities {
  public:
    explicit FileIdentities(bool caseBlind = false) : caseBlind_(caseBlind) {}

    void add(const std::filesystem::path& file);
    bool contains(const std::filesystem::path& file) const { return find(file).has_value(); }
    // The path the same file was added under, as it was spelled then.
    std::optional<std::filesystem::path> find(const std::filesystem::path& file) const;

  private:
    std::string spelling(const std::filesystem::path& file) const;

    bool caseBlind_;
    std::map<std::pair<dev_t, ino_t>, std::filesystem::path> files_;
    std::map<std::string, std::filesystem::path> spellings_;
};

// Why a run must not start: the first output that names one of the run's inputs or another of
// its outputs, however spelled ("the output 'x' is the input 'y'"). Nothing when all are apart.
// Every writer asks this before it writes a byte, so no output ever replaces what the same run
// reads or has just written.
std::optional<std::string> outputClash(std::span<const std::filesystem::path> inputs,
                                       std::span<const std::filesystem::path> outputs);

}  // namespace platform
