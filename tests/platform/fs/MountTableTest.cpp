/*
 * Parses a fixed mount table and asks which mount a path lies on, what type of drive that is and
 * which fixed drives exist. The type follows from the file system name of the mount that was
 * found, so the path lookup and the name mapping are tested separately as well as together. One
 * test reads the running system's own table, where just relations between the values can be
 * checked.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>

#include "platform/fs/MountTable.h"

namespace platform {
namespace {

using ::testing::ElementsAre;

// Fields are id, parent, device, root within the file system, mount point and options, then
// optional fields up to a lone dash, then type, source and options. The optional part varies in
// length (none, one or two here), so the dash has to be searched for. Blanks and backslashes in
// paths come as octal escapes: \040 and \134. The last line has no line break and must still be
// read.
constexpr const char* kMountinfo =
    "22 1 0:21 / / rw,relatime shared:1 - overlay overlay rw,lowerdir=/l,upperdir=/u\n"
    "24 22 8:1 /music /srv/My\\040Music rw master:3 shared:4 - ext4 /dev/sda1 rw\n"
    "23 22 8:1 / /home rw shared:2 - ext4 /dev/sda1 rw\n"
    "25 22 0:50 / /mnt/nas rw - nfs4 server:/export rw\n"
    "26 22 11:0 / /media/cdrom ro - iso9660 /dev/sr0 ro\n"
    "27 22 0:30 / /tmp rw - tmpfs tmpfs rw\n"
    "28 22 0:31 / /mnt/share\\134x rw - cifs //srv/share rw\n"
    "29 25 8:17 / /mnt/nas/inner rw - btrfs /dev/sdb1 rw\n"
    "30 22 0:52 / /proc rw - proc proc rw\n"
    "malformed line\n"
    "31 22 0:53 / /broken rw shared:9 ext4 nodash\n"
    "32 22 0:54 / /cut rw - ext4\n"
    "\n"
    "33 22 8:33 / /data rw - xfs /dev/sdc1 rw\n"
    "34 33 0:60 / /data rw - tmpfs tmpfs rw";

// One path with the mount expected for it; a null drive goes together with NoRootDir.
struct DriveCase {
    const char* path;
    const char* drive;  // nullptr: none
    DriveType type;
};

class MountTableDrive : public ::testing::TestWithParam<DriveCase> {};

TEST_P(MountTableDrive, IsTheLongestMountPointAbovePath) {
    const auto table = MountTable::parse(kMountinfo);
    const auto& c = GetParam();
    // The result points into the table, which therefore has to outlive it.
    const Mount* drive = table.driveOf(c.path);
    if (c.drive == nullptr) {
        EXPECT_EQ(drive, nullptr);
    } else {
        ASSERT_NE(drive, nullptr);
        EXPECT_EQ(drive->mountPoint, c.drive);
    }
    EXPECT_EQ(table.driveType(c.path), c.type);
}

// Matching goes by whole path components: /homework/a is not under /home and falls to the root.
// Dots are resolved first, so /home/../tmp/x lies on /tmp. Of the two mounts on /data the later
// tmpfs decides, and /broken, whose line was dropped for want of a dash, falls back to the root.
// Relative and empty paths have no drive at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, MountTableDrive,
    ::testing::Values(DriveCase{"/home/u/a.mp3", "/home", DriveType::Fixed},
                      DriveCase{"/home", "/home", DriveType::Fixed},
                      DriveCase{"/home/", "/home", DriveType::Fixed},
                      DriveCase{"/homework/a", "/", DriveType::Fixed},
                      DriveCase{"/", "/", DriveType::Fixed},
                      DriveCase{"/srv/My Music/a.wav", "/srv/My Music", DriveType::Fixed},
                      DriveCase{"/mnt/nas/song.mp3", "/mnt/nas", DriveType::Network},
                      DriveCase{"/mnt/nas/inner/a", "/mnt/nas/inner", DriveType::Fixed},
                      DriveCase{"/mnt/share\\x/a", "/mnt/share\\x", DriveType::Network},
                      DriveCase{"/media/cdrom/track01.cda", "/media/cdrom", DriveType::CdRom},
                      DriveCase{"/tmp/x", "/tmp", DriveType::Ramdisk},
                      DriveCase{"/home/../tmp/x", "/tmp", DriveType::Ramdisk},
                      DriveCase{"/data/x", "/data", DriveType::Ramdisk},
                      DriveCase{"/proc/1", "/proc", DriveType::Unknown},
                      DriveCase{"/broken/x", "/", DriveType::Fixed},
                      DriveCase{"music/a.mp3", nullptr, DriveType::NoRootDir},
                      DriveCase{"", nullptr, DriveType::NoRootDir}));

// Two spellings of one mount point: the later mount hides the earlier, however either is spelt.
TEST(MountTable, TheLaterOfTwoMountsOnOnePointWins) {
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"/mnt/", "/mnt", "/mnt/a"}, {"/mnt/.", "/mnt", "/mnt/a"},
        {"/mnt", "/mnt/", "/mnt/a"}, {"//", "/", "/x"},
        {"/", "//", "/x"},           {"/a/../", "/", "/"}};
    for (const auto& [earlier, later, path] : cases) {
        const auto table = MountTable::parse(std::string("1 1 8:1 / ") + earlier +
                                             " rw - ext4 /dev/sda1 rw\n2 1 0:30 / " + later +
                                             " rw - tmpfs tmpfs rw\n");
        ASSERT_EQ(table.mounts().size(), 2U);
        // Both entries can carry the same mount point once their spelling is evened out, so the
        // address is compared, which tells which of the two was picked.
        EXPECT_EQ(table.driveOf(path), &table.mounts()[1]) << earlier << " then " << later;
        EXPECT_EQ(table.driveType(path), DriveType::Ramdisk) << earlier << " then " << later;
    }
}

TEST(MountTable, FixedDrivesOncePerDevice) {
    const auto table = MountTable::parse(kMountinfo);
    // Fifteen lines, less four: the malformed one, the one without a dash, the one cut after its
    // type and the blank one.
    EXPECT_EQ(table.mounts().size(), 11U) << "the malformed and cut lines are skipped";
    EXPECT_EQ(table.mounts()[1].root, "/music");
    EXPECT_EQ(table.mounts()[1].source, "/dev/sda1");
    // /srv/My Music shows a folder of /home's disk; the disk is listed by its own root.
    EXPECT_THAT(table.fixedDrives(), ElementsAre("/", "/home", "/mnt/nas/inner", "/data"));
}

TEST(MountTable, FileSystemTypes) {
    // Names are compared with their case, so EXT4 is unknown although ext4 is fixed. An overlay
    // counts as fixed, which is what makes the root in the sample table a fixed drive.
    const std::pair<const char*, DriveType> cases[] = {
        {"nfs", DriveType::Network},   {"cifs", DriveType::Network},
        {"smb3", DriveType::Network},  {"fuse.sshfs", DriveType::Network},
        {"9p", DriveType::Network},    {"udf", DriveType::CdRom},
        {"ext4", DriveType::Fixed},    {"vfat", DriveType::Fixed},
        {"ntfs3", DriveType::Fixed},   {"overlay", DriveType::Fixed},
        {"ramfs", DriveType::Ramdisk}, {"squashfs", DriveType::Unknown},
        {"EXT4", DriveType::Unknown},  {"", DriveType::Unknown}};
    for (const auto& [type, expected] : cases) {
        EXPECT_EQ(driveTypeOfFileSystem(type), expected) << type;
    }
}

TEST(MountTable, TheRunningSystemHasARootDriveWithSpace) {
    const auto table = MountTable::current();
    const Mount* root = table.driveOf("/");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->mountPoint, "/");
    EXPECT_NE(table.driveType("/"), DriveType::NoRootDir);
    const auto space = diskSpace("/");
    ASSERT_TRUE(space.has_value());
    EXPECT_GT(space->totalBytes, 0U);
    // Available space can be smaller than free space, since a file system may reserve blocks for
    // privileged users.
    EXPECT_LE(space->freeBytes, space->totalBytes);
    EXPECT_LE(space->availableBytes, space->freeBytes);
    // The list may be empty on a machine whose mounts are all of other types, and the loop then
    // passes without a check.
    for (const auto& point : table.fixedDrives()) {
        EXPECT_TRUE(std::any_of(table.mounts().begin(), table.mounts().end(),
                                [&](const Mount& m) { return m.mountPoint == point; }));
    }
    EXPECT_FALSE(diskSpace("/no/such/folder").has_value());
}

}  // namespace
}  // namespace platform
