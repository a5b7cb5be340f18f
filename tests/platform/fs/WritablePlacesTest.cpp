/*
 * Checks which folder and which settings file are picked when the program's folder can or cannot
 * be written, using real folders and permission bits in a temporary directory. Each test builds
 * its folders and files first, then takes the write permission away through a scoped guard and
 * asks for a path. The settings cases come from one table and compare the text of both files after
 * the call, so a seeded, kept or wrongly changed copy shows up. Guards are declared after the
 * temporary directory, so they give the permission back before it is removed.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <optional>
#include <ostream>
#include <string>

#include "platform/fs/FileContents.h"
#include "platform/fs/WritablePlaces.h"
#include "tests/support/TempDir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Write permission taken from a folder for the life of the object; given back so the
// temporary folder can be removed.
class ReadOnly {
  public:
    // Read and search bits stay as they are, so the files inside can still be read. The folder
    // must exist, since this form of permissions throws on failure.
    explicit ReadOnly(fs::path folder) : folder_(std::move(folder)) {
        fs::permissions(folder_,
                        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
    }
    ~ReadOnly() { fs::permissions(folder_, fs::perms::owner_write, fs::perm_options::add); }
    // A copy would give the permission back at its own end, while the first guard was still meant
    // to hold.
    ReadOnly(const ReadOnly&) = delete;
    ReadOnly& operator=(const ReadOnly&) = delete;

  private:
    fs::path folder_;
};

// A missing file gives nullopt and an empty one an empty string, so a case can tell the two apart.
std::optional<std::string> textOf(const fs::path& file) {
    if (!fs::exists(file)) {
        return std::nullopt;
    }
    return readFileContents(file);
}

TEST(WritablePlaces, FolderWritableFollowsThePermissionBitsEvenForRoot) {
    testsupport::TempDir dir;
    fs::create_directories(dir / "open");
    fs::create_directories(dir / "closed");
    const ReadOnly closed(dir / "closed");
    EXPECT_TRUE(folderWritable(dir / "open"));
    EXPECT_FALSE(folderWritable(dir / "closed"));
    EXPECT_FALSE(folderWritable(dir / "missing"));
}

struct SettingsCase {
    const char* name;
    bool folderExists;
    bool readOnly;
    // Without a value the file is not created. The same value is expected again after the call, as
    // the installed file must not change.
    std::optional<std::string> installedText;
    std::optional<std::string> userTextBefore;
    bool userCopyChosen;
    std::optional<std::string> userTextAfter;
};

void PrintTo(const SettingsCase& c, std::ostream* out) {
    *out << c.name;
}

class SettingsFileFor : public testing::TestWithParam<SettingsCase> {};

TEST_P(SettingsFileFor, ChoosesAndSeedsTheUsersCopyOnlyBesideAReadOnlyProgram) {
    const SettingsCase& c = GetParam();
    testsupport::TempDir dir;
    const fs::path installed = dir / "app" / "sonoxa.ini";
    const fs::path userCopy = dir / "config" / "Sonoxa" / "sonoxa.ini";
    if (c.folderExists) {
        fs::create_directories(installed.parent_path());
    }
    if (c.installedText) {
        std::ofstream(installed) << *c.installedText;
    }
    if (c.userTextBefore) {
        fs::create_directories(userCopy.parent_path());
        std::ofstream(userCopy) << *c.userTextBefore;
    }
    // Locked only after the installed file is written, because an ordinary user could not create
    // it in a locked folder.
    std::optional<ReadOnly> locked;
    if (c.readOnly) {
        locked.emplace(installed.parent_path());
    }

    const fs::path chosen = settingsFileFor(installed, userCopy);

    EXPECT_EQ(chosen, c.userCopyChosen ? userCopy : installed);
    EXPECT_EQ(textOf(userCopy), c.userTextAfter);
    EXPECT_EQ(textOf(installed), c.installedText);
    // The caller may create the user's file: its folder is there.
    EXPECT_EQ(fs::is_directory(userCopy.parent_path()), c.userCopyChosen || c.userTextBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsFileFor,
    testing::Values(SettingsCase{"Writable", true, false, "[A]\r\n", std::nullopt, false,
                                 std::nullopt},
                    SettingsCase{"WritableIgnoresAUserCopy", true, false, "[A]\r\n", "[U]\r\n",
                                 false, "[U]\r\n"},
                    SettingsCase{"MissingFolder", false, false, std::nullopt, std::nullopt, false,
                                 std::nullopt},
                    SettingsCase{"ReadOnlySeedsTheCopy", true, true, "[A]\r\nK=1\r\n", std::nullopt,
                                 true, "[A]\r\nK=1\r\n"},
                    SettingsCase{"ReadOnlyKeepsTheUsersEdits", true, true, "[A]\r\n", "[U]\r\n",
                                 true, "[U]\r\n"},
                    SettingsCase{"ReadOnlyWithoutInstalledFile", true, true, std::nullopt,
                                 std::nullopt, true, std::nullopt}),
    [](const testing::TestParamInfo<SettingsCase>& row) { return std::string(row.param.name); });

TEST(WritablePlaces, FolderForMovesToTheUserFolderOnlyBesideAReadOnlyProgram) {
    testsupport::TempDir dir;
    fs::create_directories(dir / "app");
    const fs::path installed = dir / "app" / "My Musilc";
    const fs::path user = dir / "data" / "My Musilc";
    EXPECT_EQ(folderFor(installed, user), installed);
    // Both calls take the same paths and neither target exists, so the lost permission on the
    // parent alone turns the answer from installed to user.
    const ReadOnly locked(dir / "app");
    EXPECT_EQ(folderFor(installed, user), user);
}

}  // namespace
}  // namespace platform
