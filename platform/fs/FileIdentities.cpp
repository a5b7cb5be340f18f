/*
 * Recognises one file behind different paths and uses that to find outputs that would overwrite an
 * input or each other. Each added file is kept by identity, if it exists, and by spelling; a
 * search tries them in that order.
 */
#include "platform/fs/FileIdentities.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <optional>
#include <system_error>

#include "platform/text/AsciiText.h"

namespace platform {

namespace {

// stat follows links, so a link has the identity of its target. A file that does not exist yet has
// none.
std::optional<std::pair<dev_t, ino_t>> identityOf(const std::filesystem::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return std::pair{info.st_dev, info.st_ino};
}

}  // namespace

bool caseBlindFileSystem(std::string_view fileSystemType) {
    constexpr std::array<std::string_view, 9> kTypes{"vfat", "msdos", "exfat", "ntfs",   "ntfs3",
                                                     "cifs", "smb3",  "smbfs", "fuseblk"};
    return std::find(kTypes.begin(), kTypes.end(), fileSystemType) != kTypes.end();
}

// The part of the path that exists is resolved and the rest tidied as text: "/a/b/../x.mp3"
// becomes "/a/x.mp3" where "/a" is a real folder and "b" is missing.
std::string FileIdentities::spelling(const std::filesystem::path& file) const {
    std::error_code error;
    auto canonical = std::filesystem::weakly_canonical(file, error);
    if (error) {
        canonical = file.lexically_normal();
    }
    std::string text = canonical.string();
    return caseBlind_ ? foldedAsciiCase(text) : text;
}

// emplace keeps the first entry, so find returns the path a file was first added under.
void FileIdentities::add(const std::filesystem::path& file) {
    if (const auto identity = identityOf(file)) {
        files_.emplace(*identity, file);
    }
    spellings_.emplace(spelling(file), file);
}

std::optional<std::filesystem::path> FileIdentities::find(const std::filesystem::path& file) const {
    // Identity also catches hard links, whose spellings have nothing in common.
    if (const auto identity = identityOf(file)) {
        if (const auto known = files_.find(*identity); known != files_.end()) {
            return known->second;
        }
    }
    if (const auto known = spellings_.find(spelling(file)); known != spellings_.end()) {
        return known->second;
    }
    return std::nullopt;
}

std::optional<std::string> outputClash(std::span<const std::filesystem::path> inputs,
                                       std::span<const std::filesystem::path> outputs) {
    FileIdentities read;
    for (const auto& input : inputs) {
        read.add(input);
    }
    FileIdentities written;
    for (const auto& output : outputs) {
        if (const auto input = read.find(output)) {
            return "the output '" + output.string() + "' is the input '" + input->string() + "'";
        }
        if (const auto earlier = written.find(output)) {
            return "the outputs '" + earlier->string() + "' and '" + output.string() +
                   "' are the same file";
        }
        // Added only after its own checks, or each output would clash with itself.
        written.add(output);
    }
    return std::nullopt;
}

}  // namespace platform
