// A mount table in the format of /proc/self/mountinfo, as any text may hold it: mounts read back
// when written again, every path finds the drive the table says it lies on, and fixed drives are
// listed once per device.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fs/MountTable.h"

namespace {

using platform::DriveType;
using platform::Mount;
using platform::MountTable;

void require(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

// The kernel's escapes for the bytes that would break a line into other fields or lines.
std::string escaped(std::string_view field) {
    std::string out;
    for (const char c : field) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\\') {
            const auto code = static_cast<unsigned char>(c);
            out += '\\';
            out += static_cast<char>('0' + (code >> 6U));
            out += static_cast<char>('0' + ((code >> 3U) & 7U));
            out += static_cast<char>('0' + (code & 7U));
        } else {
            out += c;
        }
    }
    return out;
}

std::string line(const Mount& mount) {
    return "1 1 " + mount.device + ' ' + escaped(mount.root) + ' ' + escaped(mount.mountPoint) +
           " rw shared:1 - " + escaped(mount.fileSystemType) + ' ' + escaped(mount.source) +
           " rw\n";
}

bool same(const Mount& a, const Mount& b) {
    return a.device == b.device && a.root == b.root && a.mountPoint == b.mountPoint &&
           a.fileSystemType == b.fileSystemType && a.source == b.source;
}

// The names of an absolute path below the root, with "." and ".." worked out.
std::vector<std::string> names(const std::filesystem::path& path) {
    std::vector<std::string> out;
    for (const auto& element : path.lexically_normal().relative_path()) {
        if (!element.empty()) {
            out.push_back(element.native());
        }
    }
    return out;
}

// The mounts above `path`, the table's own answer for it and the drive type it gives agree.
void checkDrive(const MountTable& table, const std::vector<std::vector<std::string>>& points,
                const std::filesystem::path& path) {
    const auto& mounts = table.mounts();
    const Mount* drive = table.driveOf(path);
    const DriveType type = table.driveType(path);
    if (!path.is_absolute()) {
        require(drive == nullptr && type == DriveType::NoRootDir);
        return;
    }
    const auto below = names(path);
    std::ptrdiff_t best = -1;
    std::size_t bestDepth = 0;
    for (std::size_t i = 0; i < mounts.size(); ++i) {
        const auto& above = points[i];
        if (std::filesystem::path(mounts[i].mountPoint).is_absolute() &&
            above.size() <= below.size() && std::equal(above.begin(), above.end(), below.begin()) &&
            (best < 0 || above.size() >= bestDepth)) {
            best = static_cast<std::ptrdiff_t>(i);
            bestDepth = above.size();
        }
    }
    if (best < 0) {
        require(drive == nullptr && type == DriveType::Unknown);
        return;
    }
    // The deepest mount point above the path, and of two mounts there the later.
    require(drive == &mounts[static_cast<std::size_t>(best)]);
    require(type == platform::driveTypeOfFileSystem(drive->fileSystemType));
}

void checkFixedDrives(const MountTable& table) {
    const auto& mounts = table.mounts();
    std::vector<std::string> devices;
    for (const auto& mount : mounts) {
        if (platform::driveTypeOfFileSystem(mount.fileSystemType) == DriveType::Fixed &&
            std::find(devices.begin(), devices.end(), mount.device) == devices.end()) {
            devices.push_back(mount.device);
        }
    }
    const auto drives = table.fixedDrives();
    require(drives.size() == devices.size());
    for (std::size_t i = 0; i < drives.size(); ++i) {
        const auto ofDevice = [&](bool ownRoot, bool fixed) {
            return std::any_of(mounts.begin(), mounts.end(), [&](const Mount& m) {
                return m.device == devices[i] && m.mountPoint == drives[i] &&
                       (!ownRoot || m.root == "/") &&
                       (!fixed ||
                        platform::driveTypeOfFileSystem(m.fileSystemType) == DriveType::Fixed);
            });
        };
        const bool rootMounted = std::any_of(mounts.begin(), mounts.end(), [&](const Mount& m) {
            return m.device == devices[i] && m.root == "/";
        });
        require(rootMounted ? ofDevice(true, false) : ofDevice(false, true));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto table = MountTable::parse(text);
    const auto& mounts = table.mounts();
    require(mounts.size() <=
            static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);

    std::string rewritten;
    for (const auto& mount : mounts) {
        require(!mount.device.empty() && !mount.root.empty() && !mount.mountPoint.empty() &&
                !mount.fileSystemType.empty() && !mount.source.empty());
        rewritten += line(mount);
    }
    const auto again = MountTable::parse(rewritten);
    require(again.mounts().size() == mounts.size() &&
            std::equal(mounts.begin(), mounts.end(), again.mounts().begin(), same));

    // Paths on, below and beside the first mount points, and a few every table answers.
    std::vector<std::filesystem::path> paths = {"/", "/home/u/a.mp3", "music/a.mp3", "", "//x/./y"};
    for (std::size_t i = 0; i < std::min<std::size_t>(mounts.size(), 12); ++i) {
        const std::filesystem::path point(mounts[i].mountPoint);
        paths.insert(paths.end(), {point, point / "a.wav", point / ".." / "b", point.string() + "x",
                                   "/" / point});
    }
    std::vector<std::vector<std::string>> points;
    for (const auto& mount : mounts) {
        points.push_back(names(mount.mountPoint));
    }
    for (const auto& path : paths) {
        checkDrive(table, points, path);
    }
    checkFixedDrives(table);
    return 0;
}
