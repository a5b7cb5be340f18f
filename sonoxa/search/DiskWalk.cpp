/*
 * Walks folder trees through open descriptors and reports songs and progress to the host. One
 * Walker serves all roots, so the set of entered folders and the byte count carry over from root
 * to root. Each folder is listed completely, sorted, and its cue images gathered before its
 * entries are handled; subfolders are walked as they come up. The stop flag is checked before each
 * entry and after each root.
 */
#include "sonoxa/search/DiskWalk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <set>
#include <utility>

#include "common/cue/CueDisc.h"
#include "platform/fs/FileDescriptor.h"
#include "platform/fs/UserFolders.h"
#include "platform/text/AsciiText.h"
#include "sonoxa/plugins/CueImages.h"
#include "sonoxa/plugins/SupportedAudioFiles.h"
#include "sonoxa/search/SearchHost.h"
#include "sonoxa/search/WildcardPattern.h"

namespace sonoxa {

namespace {

// The images a folder's cue sheets name, spelled as the walk spells paths: the sheets offer
// their tracks instead.
std::set<std::string> cueImagesAmong(const std::string& folder,
                                     const std::vector<std::string>& names) {
    std::vector<std::filesystem::path> sheets;
    for (const auto& name : names) {
        if (cue::isCueSheetName(name)) {
            // The folder must end in '/', since the name is appended directly; walkRoot and the
            // recursion both see to that.
            sheets.emplace_back(folder + name);
        }
    }
    std::set<std::string> images;
    for (const auto& image : imagesNamedBySheets(sheets)) {
        images.insert(image.string());
    }
    return images;
}

// Each level keeps its folder open, so the walk never follows a path that changed under it;
// deeper folders than this are passed over rather than running out of descriptors.
constexpr int kMaxDepth = 256;

bool isBin(std::string_view name) {
    return platform::sameIgnoringAsciiCase(name, "RECYCLED") || name.starts_with(".Trash") ||
           platform::sameIgnoringAsciiCase(name, "$RECYCLE.BIN");
}

using FolderIdentity = std::pair<dev_t, ino_t>;

// The desktop's own bin, $XDG_DATA_HOME/Trash, by identity, so no spelling of its path or link
// to it matters; none when there is none.
std::optional<FolderIdentity> desktopTrash() {
    struct stat info {};
    if (stat((platform::dataHome() / "Trash").c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        return std::nullopt;
    }
    return FolderIdentity{info.st_dev, info.st_ino};
}

class Walker {
  public:
    Walker(const SearchRequest& request, const PluginTable& plugins, int walk, SearchHost& host,
           const std::atomic<bool>& stop)
        : request_(request),
          plugins_(plugins),
          walk_(walk),
          host_(host),
          stop_(stop),
          trash_(desktopTrash()) {}

    bool walkRoot(const std::filesystem::path& root) {
        // A root may itself be a symbolic link, since O_NOFOLLOW is used only for the folders
        // below it.
        platform::UniqueFd folder(open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        struct stat info {};
        // A root that cannot be opened does not end the search; the next one is tried.
        if (folder.get() < 0 || fstat(folder.get(), &info) != 0) {
            return !stopped();
        }
        device_ = info.st_dev;
        std::string path = root.string();
        if (!path.ends_with('/')) {
            path += '/';
        }
        walkFolder(std::move(folder), info, path, 0);
        return !stopped();
    }

  private:
    // Relaxed order is enough: the flag only ends the walk and publishes no other data.
    bool stopped() const { return stop_.load(std::memory_order_relaxed); }

    void walkFolder(platform::UniqueFd folder, const struct stat& info, const std::string& path,
                    int depth) {
        // Recorded across all roots, so a root lying inside an earlier one is not walked twice,
        // nor is a folder reached again through a bind mount.
        if (!entered_.emplace(info.st_dev, info.st_ino).second) {
            return;
        }
        std::vector<std::string> names;
        // The listing takes a descriptor of its own; the folder's stays for fstatat and openat.
        const int copy = dup(folder.get());
        DIR* listing = copy >= 0 ? fdopendir(copy) : nullptr;
        if (listing == nullptr) {
            // When fdopendir fails it has not taken the descriptor, so it is closed here;
            // otherwise closedir does that.
            if (copy >= 0) {
                ::close(copy);
            }
            return;  // unreadable: passed over
        }
        while (const dirent* entry = readdir(listing)) {
            const std::string_view name = entry->d_name;
            if (name != "." && name != "..") {
                names.emplace_back(name);
            }
        }
        // Closed before any subfolder is entered, so each level of the recursion keeps one
        // descriptor, not two.
        closedir(listing);
        std::sort(names.begin(), names.end());
        const auto images = cueImagesAmong(path, names);
        for (const std::string& name : names) {
            if (stopped()) {
                return;
            }
            struct stat entry {};
            // Links are examined themselves, not their targets, so they are neither folder nor
            // regular file below and drop out. Another device number means a mount point, which is
            // not crossed.
            if (fstatat(folder.get(), name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0 ||
                entry.st_dev != device_) {
                continue;
            }
            if (S_ISDIR(entry.st_mode)) {
                // An empty trash_ equals no identity, so without a desktop bin this test excludes
                // nothing. The root is depth 0, so the deepest folder entered is at depth 255.
                if (isBin(name) || FolderIdentity{entry.st_dev, entry.st_ino} == trash_ ||
                    depth + 1 >= kMaxDepth) {
                    continue;
                }
                platform::UniqueFd child(openat(folder.get(), name.c_str(),
                                                O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
                struct stat opened {};
                // The folder must still be the one looked at: nothing swapped in a link.
                if (child.get() >= 0 && fstat(child.get(), &opened) == 0 &&
                    opened.st_dev == entry.st_dev && opened.st_ino == entry.st_ino) {
                    walkFolder(std::move(child), opened, path + name + "/", depth + 1);
                }
            } else if (S_ISREG(entry.st_mode)) {
                // Counted before the pattern is tried, because progress measures all files met,
                // not just songs.
                countFile(entry);
                const std::string file = path + name;
                // The name tests come first; the last one has to query the file system again.
                if (matchesWildcard(request_.pattern, name) &&
                    !images.contains(std::filesystem::path(file).lexically_normal().string()) &&
                    IsSupportedAudioFile(plugins_, file.c_str())) {
                    host_.addFoundSong(walk_, file);
                }
            }
        }
    }

    void countFile(const struct stat& entry) {
        // st_blocks is in units of 512 bytes: 8 blocks add 4096. Sparse files thus count only what
        // they occupy.
        walked_ += static_cast<std::uint64_t>(entry.st_blocks) * 512U;
        int percent = 0;
        // With no known total the percentage stays 0 and nothing is reported from here.
        if (request_.usedBytes > 0) {
            // Floating point keeps the multiplication by 100 from overflowing. With 1000000 bytes
            // used and 255000 walked the share is 25.5, reported as 25; more bytes than the total
            // are capped at 100.
            const long double share = static_cast<long double>(walked_) * 100.0L /
                                      static_cast<long double>(request_.usedBytes);
            percent = static_cast<int>(std::min(share, 100.0L));
        }
        // Starts from 0, so the first call to the host comes at 1 percent or more.
        if (percent != reported_) {
            reported_ = percent;
            host_.searchProgress(walk_, percent);
        }
    }

    const SearchRequest& request_;
    const PluginTable& plugins_;
    int walk_;
    SearchHost& host_;
    const std::atomic<bool>& stop_;
    std::optional<FolderIdentity> trash_;
    dev_t device_ = 0;
    std::set<FolderIdentity> entered_;
    std::uint64_t walked_ = 0;
    int reported_ = 0;
};

}  // namespace

bool walkForSongs(const SearchRequest& request, const PluginTable& plugins, int walk,
                  SearchHost& host, const std::atomic<bool>& stop) {
    Walker walker(request, plugins, walk, host, stop);
    for (const auto& root : request.roots) {
        if (!walker.walkRoot(root)) {
            return false;
        }
    }
    return true;
}

}  // namespace sonoxa
