/*
 * Checks that writing one INI key changes just the lines it must and that the file is replaced
 * whole or not at all. The table test compares exact bytes before and after a call, so line ends,
 * comments and unknown lines count too. The later tests cover what surrounds the text: refused
 * names, permissions, links, special files and a write that breaks off. Several also count the
 * folder's entries, since a leftover temporary file would show there.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "platform/ini/PrivateProfile.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/TempDir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Anything that is not a regular file, a missing one included, gives nullopt; an empty file gives
// an empty string.
std::optional<std::string> contentsOf(const fs::path& file) {
    if (!fs::is_regular_file(file)) {
        return std::nullopt;
    }
    const auto bytes = testsupport::readFileBytes(file);
    return std::string(bytes.begin(), bytes.end());
}

void writeFile(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// A string_view must not be built from a null pointer, so null becomes nullopt here. The view does
// not own its text, which is fine for the literals in the table.
std::optional<std::string_view> given(const char* text) {
    return text != nullptr ? std::optional<std::string_view>(text) : std::nullopt;
}

// before / after nullptr: no file. key / value nullptr: the NULL of WritePrivateProfileString.
struct WriteCase {
    const char* name;
    const char* before;
    const char* section;
    const char* key;
    // Null removes the key, and null for both key and value removes the section; an empty string
    // instead keeps the key with nothing after "=".
    const char* value;
    const char* after;
};

class ProfileWrite : public ::testing::TestWithParam<WriteCase> {};

TEST_P(ProfileWrite, ChangesOnlyWhatItMust) {
    const auto& c = GetParam();
    testsupport::TempDir dir;
    const auto file = dir / "sonoxa.ini";
    if (c.before != nullptr) {
        writeFile(file, c.before);
    }
    // Success is expected from the deletes that find nothing as well.
    EXPECT_TRUE(writePrivateProfileString(c.section, given(c.key), given(c.value), file));
    EXPECT_EQ(contentsOf(file), given(c.after));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), c.after != nullptr ? 1 : 0)
        << "no temporary file is left behind";
}

// ValueInPlace shows the usual edit: "a" and "KEY" find "[A]" and "key", the file's spelling and
// the blanks around "=" stay, and the line keeps its CRLF among LF lines. A new key goes after the
// section's last filled line, so y=2 lands below "; end of a" and above the blank line. New lines
// take the file's own line end, or CRLF in an empty file. Deletes touch the first match only:
// after KeyDeleted, "k=3" is still there, and SectionDeleted takes "; note" along but leaves the
// second [A].
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileWrite,
    ::testing::Values(
        WriteCase{"ValueInPlace", "; c\r\n[A]\nkey = old  \r\nother=1\n\n[B]\nkey=b",  //
                  "a", "KEY", "new", "; c\r\n[A]\nkey = new\r\nother=1\n\n[B]\nkey=b"},
        WriteCase{"FirstDuplicateKey", "[a]\nk=1\nK=2\n[A]\nk=3\n", "A", "k", "9",
                  "[a]\nk=9\nK=2\n[A]\nk=3\n"},
        WriteCase{"EmptyValueFilled", "[a]\r\nk=\r\n", "a", "k", "v", "[a]\r\nk=v\r\n"},
        WriteCase{"ValueEmptied", "[a]\r\nk=old\r\n", "a", "k", "", "[a]\r\nk=\r\n"},
        WriteCase{"UnknownLinesKept", "junk\n[a]\nno equals\nk=1\n;k=0\n", " a ", " k ", "2",
                  "junk\n[a]\nno equals\nk=2\n;k=0\n"},
        WriteCase{"KeyAfterLastFilledLine", "[a]\nx=1\n; end of a\n\n[b]\n", "a", "y", "2",
                  "[a]\nx=1\n; end of a\ny=2\n\n[b]\n"},
        WriteCase{"KeyIntoFirstDuplicateSection", "[a]\nx=1\n[A]\ny=2\n", "a", "y", "3",
                  "[a]\nx=1\ny=3\n[A]\ny=2\n"},
        WriteCase{"KeyIntoEmptySection", "[a]\r\n[b]\r\n", "a", "k", "v", "[a]\r\nk=v\r\n[b]\r\n"},
        WriteCase{"KeyAfterUnendedLastLine", "[a]\nx=1", "a", "y", "2", "[a]\nx=1\ny=2\n"},
        WriteCase{"CrOnlyLines", "[a]\rx=1\r[b]\rk=v\r", "b", "K", "w", "[a]\rx=1\r[b]\rk=w\r"},
        WriteCase{"SectionAfterCrOnlyLines", "[a]\rx=1\r", "c", "k", "v", "[a]\rx=1\r[c]\rk=v\r"},
        WriteCase{"SectionAfterUnendedLastLine", "[a]\nx=1", "b", "k", "v", "[a]\nx=1\n[b]\nk=v\n"},
        WriteCase{"SectionAtEnd", "[a]\r\nx=1\r\n", "PREFERENCE", "k", "a=b; \"c\"",
                  "[a]\r\nx=1\r\n[PREFERENCE]\r\nk=a=b; \"c\"\r\n"},
        WriteCase{"EmptyFile", "", "s", "k", "v", "[s]\r\nk=v\r\n"},
        WriteCase{"MissingFileCreated", nullptr, "s", "k", "v", "[s]\r\nk=v\r\n"},
        WriteCase{"KeyDeleted", "[a]\r\nk=1\r\nj=2\r\nk=3\r\n", "A", "K", nullptr,
                  "[a]\r\nj=2\r\nk=3\r\n"},
        WriteCase{"UnendedKeyDeleted", "[a]\nj=2\nk=1", "a", "k", nullptr, "[a]\nj=2\n"},
        WriteCase{"SectionDeleted", "; top\n[a]\nk=1\n; note\n[b]\nk=2\n[A]\nk=3\n", "A", nullptr,
                  nullptr, "; top\n[b]\nk=2\n[A]\nk=3\n"},
        WriteCase{"LastSectionDeleted", "[a]\nk=1\n[b]\nk=2", "b", nullptr, nullptr, "[a]\nk=1\n"},
        WriteCase{"MissingKeyDeleted", "[a]\nk=1\n", "a", "j", nullptr, "[a]\nk=1\n"},
        WriteCase{"MissingSectionDeleted", "[a]\nk=1\n", "b", nullptr, nullptr, "[a]\nk=1\n"},
        WriteCase{"NothingCreatedByADelete", nullptr, "a", "k", nullptr, nullptr}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(PrivateProfileWrite, WrittenValuesReadBack) {
    testsupport::TempDir dir;
    const auto file = dir / "sonoxa.ini";
    // Values that could be misread: "=" inside, a leading semicolon, a trailing backslash, and an
    // empty text that must come back as "" and not as the default "d".
    const std::string values[] = {"a=b",    ";semi", "C:\\QAJ\\",
                                  "请等待", "",      std::string(10000, 'x')};
    for (const auto& value : values) {
        ASSERT_TRUE(writePrivateProfileString("PREFERENCE", "OUTWAVPATH", value, file));
        EXPECT_EQ(getPrivateProfileString("preference", "outwavpath", "d", 20000, file), value);
    }
    ASSERT_TRUE(writePrivateProfileString("CONFIG_INFO", "LANGUAGE", "1", file));
    EXPECT_EQ(getPrivateProfileInt("Config_Info", "Language", 0, file), 1);
    // Each pass of the loop replaced the value before it, so one OUTWAVPATH line is left, and the
    // new section follows at the end.
    EXPECT_EQ(contentsOf(file), "[PREFERENCE]\r\nOUTWAVPATH=" + std::string(10000, 'x') +
                                    "\r\n[CONFIG_INFO]\r\nLANGUAGE=1\r\n");
}

// Each refused text would read back as something else: a line break would start another line,
// "x=y" would become key x, ";k" a comment and "[k]" a section header. The file must stay byte for
// byte the same.
TEST(PrivateProfileWrite, NamesAndValuesThatCannotBeOneLineAreRefused) {
    testsupport::TempDir dir;
    const auto file = dir / "sonoxa.ini";
    const std::string before = "[a]\r\nk=1\r\n";
    writeFile(file, before);
    EXPECT_FALSE(writePrivateProfileString("a", "k", "1\r\nINJECTED=1", file));
    EXPECT_FALSE(writePrivateProfileString("a", "k\n", "2", file));
    EXPECT_FALSE(writePrivateProfileString("a\nb", "k", "2", file));
    EXPECT_FALSE(writePrivateProfileString("a", "x=y", "2", file));
    EXPECT_FALSE(writePrivateProfileString("a", ";k", "2", file));
    EXPECT_FALSE(writePrivateProfileString("a", "[k]", "2", file));
    EXPECT_EQ(contentsOf(file), before);
}

TEST(PrivateProfileWrite, PermissionsOfTheOldFileStay) {
    testsupport::TempDir dir;
    const auto file = dir / "sonoxa.ini";
    writeFile(file, "[a]\r\nk=1\r\n");
    // Narrower than what a new file gets under the usual umask, so a replacement that does not
    // carry the mode over shows up.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(writePrivateProfileString("a", "k", "2", file));
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST(PrivateProfileWrite, AFileThatCannotBeMadeReportsFailure) {
    testsupport::TempDir dir;
    writeFile(dir / "plain", "not a folder");
    // Tests run as root, so a read-only folder would not stop the write; a file as folder does.
    EXPECT_FALSE(writePrivateProfileString("a", "k", "v", dir / "plain" / "sonoxa.ini"));
    // The parent folder is missing here, and the write reports failure instead of making it.
    EXPECT_FALSE(writePrivateProfileString("a", "k", "v", dir / "no" / "sonoxa.ini"));
    EXPECT_EQ(contentsOf(dir / "plain"), "not a folder");
}

TEST(PrivateProfileWrite, AWriteThatFailsHalfwayLeavesTheOldFile) {
    testsupport::TempDir dir;
    const auto file = dir / "sonoxa.ini";
    const std::string before = "[PREFERENCE]\r\nOUTWAVFORMAT=4\r\n";
    writeFile(file, before);
    // A child whose files may not grow past 64 bytes: the new text cannot be written whole.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Passing the size limit raises SIGXFSZ, which would kill the child; with the signal
        // ignored, the write call fails with an error that can be reported.
        std::signal(SIGXFSZ, SIG_IGN);
        // The old text is 30 bytes and fits, the new one needs 243. The limit holds for the child
        // alone, so the parent's files are not affected.
        const rlimit small{64, 64};
        setrlimit(RLIMIT_FSIZE, &small);
        const bool written =
            writePrivateProfileString("PREFERENCE", "OUTWAVPATH", std::string(200, 'p'), file);
        // Exit code 0 means the write reported failure. _exit skips destructors and the rest of
        // the test run, so the child neither removes the parent's temporary folder nor carries on
        // with other tests.
        _exit(written ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the write must report its failure";
    EXPECT_EQ(contentsOf(file), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), 1);
}

// Dotfile managers keep settings as links into a repository; a write once replaced the link
// with a plain file, and the repository never saw the change.
TEST(PrivateProfileWrite, ALinkStaysALinkAndItsFileIsReplaced) {
    testsupport::TempDir dir;
    fs::create_directories(dir / "dotfiles");
    writeFile(dir / "dotfiles" / "mimeapps.list", "[Default Applications]\nx=y.desktop\n");
    fs::create_symlink(dir / "dotfiles" / "mimeapps.list", dir / "mimeapps.list");
    ASSERT_TRUE(writePrivateProfileString("Default Applications", "a/b", "c.desktop",
                                          dir / "mimeapps.list"));
    // A new file renamed over the link would fail here, though reading through that name would
    // still give the right text.
    EXPECT_TRUE(fs::is_symlink(dir / "mimeapps.list"));
    EXPECT_EQ(contentsOf(dir / "dotfiles" / "mimeapps.list"),
              "[Default Applications]\nx=y.desktop\na/b=c.desktop\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "dotfiles"), {}), 1);
}

// A FIFO at the name once held the program for ever; a huge file is no settings file either.
TEST(PrivateProfileRead, OnlyRegularFilesOfSaneSizeAreReadAndNoneIsReplaced) {
    testsupport::TempDir dir;
    // Opening a FIFO for reading normally waits until someone opens it for writing, and no one
    // does here, so a reader that does not check the type first would hang.
    ASSERT_EQ(::mkfifo((dir / "fifo.ini").c_str(), 0600), 0);
    {
        std::ofstream huge(dir / "huge.ini", std::ios::binary);
        huge << "[a]\nk=1\n";
        // Seeking to 65 MiB and writing one byte makes a file above 64 MiB with mostly a hole in
        // it. Its start holds a valid k=1, so "none" below means the file was refused, not that
        // the key was missing.
        huge.seekp(65 << 20);
        huge << '\n';
    }
    for (const char* name : {"fifo.ini", "huge.ini"}) {
        EXPECT_EQ(getPrivateProfileString("a", "k", "none", 64, dir / name), "none") << name;
        EXPECT_FALSE(writePrivateProfileString("a", "k", "2", dir / name)) << name;
    }
    EXPECT_EQ(fs::status(dir / "fifo.ini").type(), fs::file_type::fifo);
    EXPECT_GT(fs::file_size(dir / "huge.ini"), std::uintmax_t{64} << 20);
}

}  // namespace
}  // namespace platform
