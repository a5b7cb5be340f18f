/*
 * Turns the file names in a cue sheet into paths of regular files. resolveSheetFiles hands each
 * name to resolveCueFile, which first confines it to the sheet's folder by its text alone, then
 * looks for it as spelled, in another letter case and with other audio extensions. A name that
 * leads nowhere sends resolveSheetFiles to the other legacy reading of the same bytes. No state
 * outlives a call, and a failure is an empty path with an error text.
 */
#include "common/cue/CueFiles.h"

#include <algorithm>
#include <array>
#include <optional>
#include <system_error>

#include "platform/fs/FileLookup.h"
#include "platform/text/AsciiText.h"

namespace cue {

namespace {

// What rippers write disc images as, in the order a stand-in is preferred.
constexpr std::array<std::string_view, 13> kImageExtensions = {
    "flac", "wav", "ape", "wv", "tta", "aiff", "aif", "m4a", "alac", "ogg", "opus", "mp3", "wma"};

// The error_code overload reports a missing or unreadable path as false, where the other one would
// throw.
bool isRegularFile(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// Catches "C:disc.wav" as well as "C:/disc.wav", whatever the letter's case.
bool hasDriveLetter(std::string_view name) {
    const char drive = platform::foldAsciiCase(name.empty() ? '\0' : name[0]);
    return name.size() >= 2 && name[1] == ':' && drive >= 'a' && drive <= 'z';
}

// The name as a path below the folder, or empty when it would leave it.
std::filesystem::path insideFolder(const std::filesystem::path& folder, std::string name) {
    std::replace(name.begin(), name.end(), '\\', '/');
    if (name.empty() || hasDriveLetter(name)) {
        return {};
    }
    std::filesystem::path relative(name);
    if (relative.is_absolute()) {
        // In /music/a, "/music/a/disc.wav" becomes "disc.wav", while "/music/b/disc.wav" becomes
        // "../b/disc.wav" and fails the ".." test below.
        relative = relative.lexically_normal().lexically_relative(folder.lexically_normal());
    }
    // Normalising comes before the test, so "cd1/../disc.wav" passes as "disc.wav" and a ".."
    // still left really climbs out of the folder.
    relative = relative.lexically_normal();
    const bool leaves = relative.empty() || relative.is_absolute() ||
                        std::any_of(relative.begin(), relative.end(),
                                    [](const std::filesystem::path& part) { return part == ".."; });
    return leaves || relative == "." ? std::filesystem::path() : folder / relative;
}

std::filesystem::path existing(const std::filesystem::path& wanted) {
    if (isRegularFile(wanted)) {
        return wanted;
    }
    const auto found = platform::findIgnoringCase(wanted);
    return found && isRegularFile(*found) ? *found : std::filesystem::path();
}

std::filesystem::path withAnotherExtension(const std::filesystem::path& wanted) {
    for (const std::string_view extension : kImageExtensions) {
        auto candidate = wanted;
        candidate.replace_extension(extension);
        // The caller has already tried the wanted name itself.
        if (candidate != wanted) {
            if (auto found = existing(candidate); !found.empty()) {
                return found;
            }
        }
    }
    return {};
}

}  // namespace

ResolvedFile resolveCueFile(const std::filesystem::path& folder, std::string_view name) {
    std::string quoted(1, '"');
    quoted.append(name).push_back('"');
    const std::filesystem::path wanted = insideFolder(folder, std::string(name));
    if (wanted.empty()) {
        return {.error = "the cue sheet's FILE " + quoted + " lies outside its folder"};
    }
    if (auto found = existing(wanted); !found.empty()) {
        return {.path = std::move(found)};
    }
    if (auto found = withAnotherExtension(wanted); !found.empty()) {
        return {.path = std::move(found)};
    }
    return {.error = "the cue sheet names " + quoted + ", which is not in its folder"};
}

std::vector<ResolvedFile> resolveSheetFiles(const std::filesystem::path& folder,
                                            std::string_view bytes, const CueSheet& sheet,
                                            bool chineseLocale) {
    std::vector<ResolvedFile> files;
    // Filled at the first name that leads nowhere, then reused, so the sheet is parsed again at
    // most once.
    std::optional<CueParse> other;
    for (std::size_t at = 0; at < sheet.files.size(); ++at) {
        ResolvedFile file = resolveCueFile(folder, sheet.files[at].name);
        if (file.path.empty()) {
            if (!other) {
                other = parseCueSheet(bytes, !chineseLocale);
            }
            // The two readings are matched by position. The other one may be refused or hold fewer
            // files; then the first reading's error stays.
            if (other->sheet && at < other->sheet->files.size()) {
                if (auto again = resolveCueFile(folder, other->sheet->files[at].name);
                    !again.path.empty()) {
                    file = std::move(again);
                }
            }
        }
        files.push_back(std::move(file));
    }
    return files;
}

}  // namespace cue
