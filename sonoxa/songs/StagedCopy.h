#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>

namespace sonoxa {

enum class CopyEdit {
    Published,       // the edited copy replaced the file
    NotRegularFile,  // a link, a folder, or nothing readable: left alone
    EditRefused,     // the edit said it failed; the file is as it was
    WriteFailed,     // the copy could not be made or published; the file is as it was
};

struct CopyEditResult {
    CopyEdit outcome;
    std::string reason;  // for NotRegularFile and WriteFailed
};

// Edits a file without ever leaving half of it: TagLib moves every byte after a tag it grows,
// in place, where a kill would cut the file. So the file is copied into a StagedFile beside
// it, `edit` changes the copy by its path (true when it succeeded), and the copy is published
// over the file with its permissions (a new inode: hard links part).
CopyEditResult editThroughCopy(const std::filesystem::path& file,
                               const std::function<bool(const std::filesystem::path&)>& edit);

// The same, the file's first `replaced` bytes becoming `head` (a tag in front of the sound).
CopyEditResult replaceLeadingBytes(const std::filesystem::path& file,
                                   std::span<const std::uint8_t> head, std::uint64_t replaced);

}  // namespace sonoxa
