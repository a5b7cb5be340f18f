/*
 * Turns mountinfo text into a list of mounts and answers from it which mount holds a path, what
 * sort of drive that is and which fixed drives there are. parse cuts the text into lines,
 * parseLine splits each into fields and decodes the paths, and the lookups then work on the stored
 * list alone. A table is therefore a snapshot: later mounts show only in a table read after them.
 * diskSpace stands apart and asks the system about a path directly.
 */
#include "platform/fs/MountTable.h"

#include <sys/statvfs.h>

#include <algorithm>
#include <array>
#include <set>

#include "platform/fs/FileContents.h"

namespace platform {

namespace {

// Types are matched whole, so a FUSE file system needs an entry with its subtype: "fuse.sshfs" is
// found, while an unlisted "fuse.x" ends as Unknown.
constexpr std::array kNetwork = {"nfs",       "nfs4",        "cifs",       "smb3",
                                 "smbfs",     "ncpfs",       "9p",         "davfs",
                                 "afs",       "ceph",        "glusterfs",  "lustre",
                                 "gpfs",      "fuse.sshfs",  "sshfs",      "fuse.glusterfs",
                                 "fuse.s3fs", "fuse.rclone", "fuse.davfs2"};
constexpr std::array kCdRom = {"iso9660", "udf"};
// Local block-device file systems; squashfs is left out on purpose: snaps and live media are
// read-only images nobody keeps music on, and a disk search would crawl every one.
constexpr std::array kFixed = {"ext2",  "ext3",    "ext4", "xfs",      "btrfs",   "vfat",
                               "msdos", "exfat",   "ntfs", "ntfs3",    "fuseblk", "f2fs",
                               "zfs",   "overlay", "jfs",  "reiserfs", "nilfs2",  "bcachefs",
                               "hfs",   "hfsplus", "ufs",  "minix"};
constexpr std::array kRamdisk = {"tmpfs", "ramfs"};

// N is deduced because the lists differ in length. Comparing with a string_view compares the text,
// not the pointers.
template <std::size_t N>
bool listed(const std::array<const char*, N>& names, std::string_view type) {
    return std::find(names.begin(), names.end(), type) != names.end();
}

// Blanks, tabs, line ends and backslashes in paths come as \ooo octal escapes.
std::string unescaped(std::string_view field) {
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        const auto octal = [&](std::size_t at) {
            return at < field.size() && field[at] >= '0' && field[at] <= '7';
        };
        // All three digits must be there, and octal() checks the bounds, so a backslash near the
        // end of the field is copied as it is. "\040" gives 0 * 64 + 4 * 8 + 0 = 32, a blank.
        if (field[i] == '\\' && octal(i + 1) && octal(i + 2) && octal(i + 3)) {
            const int code =
                (field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0');
            out += static_cast<char>(code);
            // The loop's own step passes the backslash, these three the digits.
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

// The views point into `line`, which must outlive them. Splitting comes before unescaping, or a
// decoded blank would cut a path in two.
std::vector<std::string_view> fields(std::string_view line) {
    std::vector<std::string_view> out;
    while (!line.empty()) {
        const auto begin = line.find_first_not_of(' ');
        if (begin == std::string_view::npos) {
            break;
        }
        line.remove_prefix(begin);
        // The last field has no blank after it: find gives npos, and min turns that into the rest
        // of the line.
        const auto end = std::min(line.find(' '), line.size());
        out.push_back(line.substr(0, end));
        line.remove_prefix(end);
    }
    return out;
}

// id parent major:minor root mount-point options [optional fields...] - type source super-options
std::optional<Mount> parseLine(std::string_view line) {
    const auto parts = fields(line);
    // The search below starts at begin() + 6, which is valid only with six fields or more.
    if (parts.size() < 6) {
        return std::nullopt;
    }
    // Starting after the six fixed fields keeps a mount point or root from being taken for the
    // separator. The number of optional fields varies, so the type and source can only be found
    // from here.
    const auto separator = std::find(parts.begin() + 6, parts.end(), std::string_view("-"));
    // The separator, type and source must all be there; with no separator the distance is 0.
    if (parts.end() - separator < 3) {
        return std::nullopt;
    }
    return Mount{std::string(parts[2]), unescaped(parts[3]), unescaped(parts[4]),
                 unescaped(separator[1]), unescaped(separator[2])};
}

bool coversPath(const std::filesystem::path& mountPoint, const std::filesystem::path& path) {
    // Compares whole components, so "/mnt/music" covers "/mnt/music/a" but not "/mnt/musical".
    auto [mountEnd, pathEnd] =
        std::mismatch(mountPoint.begin(), mountPoint.end(), path.begin(), path.end());
    // "/mnt/" has an empty last element that "/mnt/x" lacks.
    return mountEnd == mountPoint.end() ||
           (std::next(mountEnd) == mountPoint.end() && mountEnd->empty());
}

}  // namespace

// A type in none of the lists, squashfs for one, gives Unknown, which also keeps it out of
// fixedDrives().
DriveType driveTypeOfFileSystem(std::string_view type) {
    if (listed(kNetwork, type)) {
        return DriveType::Network;
    }
    if (listed(kCdRom, type)) {
        return DriveType::CdRom;
    }
    if (listed(kFixed, type)) {
        return DriveType::Fixed;
    }
    if (listed(kRamdisk, type)) {
        return DriveType::Ramdisk;
    }
    return DriveType::Unknown;
}

MountTable MountTable::parse(std::string_view mountinfo) {
    MountTable table;
    while (!mountinfo.empty()) {
        const auto end = std::min(mountinfo.find('\n'), mountinfo.size());
        if (auto mount = parseLine(mountinfo.substr(0, end))) {
            // Table order is kept because driveOf() relies on it to prefer the later of two mounts
            // on one point.
            table.mounts_.push_back(std::move(*mount));
        }
        // Without a final line end, end + 1 would pass the end of the text, and remove_prefix must
        // not.
        mountinfo.remove_prefix(std::min(end + 1, mountinfo.size()));
    }
    return table;
}

MountTable MountTable::current() {
    // An unreadable file gives an empty table, not an error. The text may be temporary, since each
    // Mount holds its own strings.
    return parse(readFileContents("/proc/self/mountinfo").value_or(std::string()));
}

// The result points into mounts_, so it must not be used after the table is gone.
const Mount* MountTable::driveOf(const std::filesystem::path& path) const {
    if (!path.is_absolute()) {
        return nullptr;
    }
    // Resolves "." and ".." by text alone, without following symbolic links.
    const auto normal = path.lexically_normal();
    const Mount* best = nullptr;
    std::size_t bestLength = 0;
    for (const auto& mount : mounts_) {
        const std::filesystem::path point =
            std::filesystem::path(mount.mountPoint).lexically_normal();
        // By names, not characters: "/mnt/" and "//" are the points "/mnt" and "/".
        const auto length = static_cast<std::size_t>(std::count_if(
            point.begin(), point.end(), [](const auto& name) { return !name.empty(); }));
        // For "/mnt/usb/a", the point "/" counts 1 and "/mnt/usb" counts 3, so the latter wins.
        // The >= lets a later mount on the same point replace the earlier.
        if (point.is_absolute() && coversPath(point, normal) &&
            (best == nullptr || length >= bestLength)) {
            best = &mount;
            bestLength = length;
        }
    }
    return best;
}

DriveType MountTable::driveType(const std::filesystem::path& path) const {
    if (!path.is_absolute()) {
        return DriveType::NoRootDir;
    }
    const Mount* drive = driveOf(path);
    return drive != nullptr ? driveTypeOfFileSystem(drive->fileSystemType) : DriveType::Unknown;
}

std::vector<std::string> MountTable::fixedDrives() const {
    std::vector<std::string> points;
    std::set<std::string> devices;
    for (const auto& mount : mounts_) {
        if (driveTypeOfFileSystem(mount.fileSystemType) != DriveType::Fixed ||
            devices.contains(mount.device)) {
            continue;
        }
        // If device 8:1 is listed first with root "/music" at "/srv/music" and later with root "/"
        // at "/mnt", "/mnt" is reported, in the first one's position.
        const auto own = std::find_if(mounts_.begin(), mounts_.end(), [&](const Mount& other) {
            return other.device == mount.device && other.root == "/";
        });
        points.push_back(own != mounts_.end() ? own->mountPoint : mount.mountPoint);
        devices.insert(mount.device);
    }
    return points;
}

std::optional<DiskSpace> diskSpace(const std::filesystem::path& path) {
    struct statvfs info {};
    if (::statvfs(path.c_str(), &info) != 0) {
        return std::nullopt;
    }
    // statvfs counts blocks in units of f_frsize, not f_bsize. The 64-bit type keeps the products
    // from overflowing where the counts are narrower.
    const std::uint64_t unit = info.f_frsize;
    return DiskSpace{info.f_blocks * unit, info.f_bfree * unit, info.f_bavail * unit};
}

}  // namespace platform
