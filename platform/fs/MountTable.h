#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The drive types of GetDriveType that mean something here. A relative path has no drive.
enum class DriveType { Unknown, NoRootDir, Fixed, Network, CdRom, Ramdisk };

DriveType driveTypeOfFileSystem(std::string_view fileSystemType);

struct Mount {
    std::string device;      // major:minor
    std::string root;        // the folder of the file system mounted there
    std::string mountPoint;  // the "drive"
    std::string fileSystemType;
    std::string source;
};

// Drives are mount points: the table of /proc/self/mountinfo, or of any text in its format.
class MountTable {
  public:
    // Lines that do not follow the format are skipped.
    static MountTable parse(std::string_view mountinfo);
    static MountTable current();

    const std::vector<Mount>& mounts() const { return mounts_; }

    // The mount whose point is the longest leading part of the absolute `path`, compared by
    // whole path components without touching the disk; the later of two mounts on one point,
    // which hides the earlier. Nothing for a relative path.
    const Mount* driveOf(const std::filesystem::path& path) const;
    DriveType driveType(const std::filesystem::path& path) const;

    // Mount points of fixed drives in table order, one per device (the file system's own root
    // when it is mounted more than once), so their space is counted once.
    std::vector<std::string> fixedDrives() const;

  private:
    std::vector<Mount> mounts_;
};

struct DiskSpace {
    std::uint64_t totalBytes = 0;
    std::uint64_t freeBytes = 0;       // free on the file system
    std::uint64_t availableBytes = 0;  // free for this user
};

// The space of the file system that holds `path`; nothing when it cannot be asked.
std::optional<DiskSpace> diskSpace(const std::filesystem::path& path);

}  // namespace platform
