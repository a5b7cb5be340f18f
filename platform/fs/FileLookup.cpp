/*
 * Finds a file whose name may differ in letter case, and swaps name endings by plain text.
 */
#include "platform/fs/FileLookup.h"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace platform {

namespace {
bool equalsIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // tolower is undefined for negative values, which a plain char can hold for bytes
               // above 127.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}
}  // namespace

std::optional<std::filesystem::path> findIgnoringCase(const std::filesystem::path& wanted) {
    std::error_code ec;
    if (std::filesystem::exists(wanted, ec)) {
        return wanted;
    }
    // A bare name is searched for in the current folder, so a match comes back as "./clip.MP3".
    const auto folder = wanted.has_parent_path() ? wanted.parent_path() : ".";
    const auto name = wanted.filename().string();
    // An unreadable folder or a failed step ends the search as not found instead of throwing.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        if (equalsIgnoringCase(it->path().filename().string(), name)) {
            return it->path();
        }
    }
    return std::nullopt;
}

std::filesystem::path replaceLastThree(const std::filesystem::path& path, const char* ext3) {
    std::string text = path.string();
    // Counts bytes and leaves the dot to the caller: "ab" with "mp3" becomes "abmp3".
    text.resize(text.size() >= 3 ? text.size() - 3 : text.size());
    return text + ext3;
}

}  // namespace platform
