#pragma once

#include <sys/types.h>

#include <filesystem>
#include <set>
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
    bool contains(const std::filesystem::path& file) const;

  private:
    std::string spelling(const std::filesystem::path& file) const;

    bool caseBlind_;
    std::set<std::pair<dev_t, ino_t>> files_;
    std::set<std::string> spellings_;
};

}  // namespace platform
