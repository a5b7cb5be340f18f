/*
 * Tests how the settings file is created, read and written back, and that a failed write does no
 * damage. The file is a run of fixed byte positions followed by the last folder, so the tests
 * compare raw bytes as well as the parsed fields. Most write a file into a fresh directory, call
 * the reader or writer and look at the result. The last test repeats the writes in a child process
 * with a file size limit, and includes the patching of the converter's settings.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "qajtools/core/ConverterSettingsPatch.h"
#include "qajtools/core/QajSettings.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/TempDir.h"

namespace {

using qaj::QajSettings;
using testsupport::readFileBytes;
using testsupport::writeFileBytes;

// Copies the characters without a terminator, so a test that needs a zero byte adds it itself.
std::vector<std::uint8_t> bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

TEST(QajSettings, FirstStartCreatesTheDefaultFile) {
    testsupport::TempDir dir;
    QajSettings s;
    EXPECT_EQ(qaj::readOrCreateSettings(dir / "QAJTools.ini", s), qaj::SettingsSource::Created);
    const auto bytes = readFileBytes(dir / "QAJTools.ini");
    // The fixed part is 20 bytes: 15 that carry the options and 5 more before the folder. The test
    // pins the length and the first 15 bytes, and leaves the content of the other five open.
    ASSERT_EQ(bytes.size(), 20u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 15), "[0][0]96x64C2X0");
    EXPECT_FALSE(s.colorChange);
    EXPECT_FALSE(s.singleChannel);
    EXPECT_FALSE(s.xpVideo);
    EXPECT_EQ(s.frameWidth, 96);
    EXPECT_EQ(s.frameHeight, 64);
    EXPECT_TRUE(s.lastFolder.empty());
}

// The fixed string is the whole file. Positions count from 0: colour at 1, width at 6 and 7,
// height at 9 and 10, channel at 12 and XP at 14. The characters around them are markers that the
// reader checks.
struct ParseCase {
    const char* name;
    std::string fixed;
    bool colour, single, xp;
    int width, height;
};

class SettingsParse : public testing::TestWithParam<ParseCase> {};

TEST_P(SettingsParse, ReadsTheMarkedBytes) {
    const ParseCase& c = GetParam();
    testsupport::TempDir dir;
    writeFileBytes(dir / "QAJTools.ini", bytesOf(c.fixed));
    QajSettings s;
    EXPECT_EQ(qaj::readOrCreateSettings(dir / "QAJTools.ini", s), qaj::SettingsSource::Read);
    EXPECT_EQ(s.colorChange, c.colour);
    EXPECT_EQ(s.singleChannel, c.single);
    EXPECT_EQ(s.xpVideo, c.xp);
    EXPECT_EQ(s.frameWidth, c.width);
    EXPECT_EQ(s.frameHeight, c.height);
}

// A bad marker or value sends only its own option back to the default, and the file still counts
// as Read. Width and height fall back together: 9Ax64 gives 96x64. An odd width is rounded down,
// so 95 becomes 94. The short file shows that options before the end are still taken.
INSTANTIATE_TEST_SUITE_P(
    Files, SettingsParse,
    testing::Values(
        ParseCase{"all_on", "[1][2]80x60C1X1     ", true, true, true, 80, 60},
        ParseCase{"defaults", "[0][0]96x64C2X0     ", false, false, false, 96, 64},
        ParseCase{"no_size_marker", "[0][0]80y60C2X0     ", false, false, false, 96, 64},
        ParseCase{"no_channel_marker", "[0][0]96x64D1X0     ", false, false, false, 96, 64},
        ParseCase{"channel_any_but_2", "[0][0]96x64C7X0     ", false, true, false, 96, 64},
        ParseCase{"xp_without_marker", "[0][0]96x64C2Y1     ", false, false, false, 96, 64},
        ParseCase{"colour_needs_bracket", "(1][0]96x64C2X0     ", false, false, false, 96, 64},
        ParseCase{"size_not_digits", "[0][0]9Ax64C2X0     ", false, false, false, 96, 64},
        ParseCase{"odd_width_loses_a_column", "[0][0]95x64C2X0     ", false, false, false, 94, 64},
        ParseCase{"zero_size", "[0][0]00x00C2X0     ", false, false, false, 96, 64},
        ParseCase{"short_file", "[1]", true, false, false, 96, 64}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST(QajSettings, LastFolderFollowsTheFixedBytes) {
    testsupport::TempDir dir;
    const auto file = dir / "QAJTools.ini";
    // The text before the folder is exactly 20 bytes, spaces included, so the folder starts at
    // offset 20.
    auto bytes = bytesOf("[0][0]96x64C2X0     /home/me/videos");
    bytes.push_back(0);
    bytes.push_back('x');  // bytes after the terminator are not part of the folder
    writeFileBytes(file, bytes);
    QajSettings s;
    qaj::readOrCreateSettings(file, s);
    EXPECT_EQ(s.lastFolder, "/home/me/videos");

    // 512 or more bytes after the fixed part mean the folder is not to be trusted.
    writeFileBytes(file, bytesOf("[0][0]96x64C2X0     " + std::string(512, 'a')));
    // The same object is read into again while it still holds the folder from above, so this also
    // shows that the reader clears an old value.
    qaj::readOrCreateSettings(file, s);
    EXPECT_TRUE(s.lastFolder.empty());
}

TEST(QajSettings, ExitWritesOptionsAndFolderButKeepsHandEditedBytes) {
    testsupport::TempDir dir;
    const auto file = dir / "QAJTools.ini";
    // The file differs from the defaults in its size, its second bracket and its five filler
    // bytes, so a writer that rebuilt the fixed part from the object would be noticed. The object
    // still says 96x64, yet 80x60 must stay in the file.
    writeFileBytes(file, bytesOf("[0][7]80x60C2X0abcde/an/old/longer/folder"));
    QajSettings s;
    s.colorChange = true;
    s.singleChannel = true;
    s.xpVideo = true;
    s.lastFolder = "/videos";
    ASSERT_TRUE(qaj::writeSettingsOnExit(file, s));
    const auto bytes = readFileBytes(file);
    const std::string text(bytes.begin(), bytes.end());
    // Bytes 2..10 and 15..19 unchanged, the file not truncated.
    EXPECT_EQ(text.substr(0, 20), "[1][7]80x60C1X1abcde");
    // Seven characters and a terminator take offsets 20 to 27. The rest of the longer old folder
    // stays behind them, and the zero byte is what keeps the reader from picking it up.
    EXPECT_EQ(text.substr(20, 8), std::string("/videos") + '\0');
    EXPECT_EQ(text.size(), std::string("[0][7]80x60C2X0abcde/an/old/longer/folder").size());

    QajSettings again;
    qaj::readOrCreateSettings(file, again);
    EXPECT_EQ(again.lastFolder, "/videos");
    EXPECT_TRUE(again.colorChange && again.singleChannel && again.xpVideo);
}

TEST(QajSettings, UnwritableLocationKeepsDefaultsAndExitWritesNothing) {
    testsupport::TempDir dir;
    // A regular file in the place of a directory makes both opening and creating fail for every
    // user. Removing permissions would not stop a test that runs as root.
    writeFileBytes(dir / "plain", {});
    const auto file = dir / "plain" / "QAJTools.ini";  // a folder that is a file
    QajSettings s;
    EXPECT_EQ(qaj::readOrCreateSettings(file, s), qaj::SettingsSource::Unavailable);
    EXPECT_EQ(s.frameWidth, 96);
    EXPECT_FALSE(qaj::writeSettingsOnExit(file, s));
}

// Runs the write in a child whose files may not grow past `limit` bytes, as a full disk or a
// kill in the middle would cut it; whether the write said it succeeded.
bool writtenUnderFileLimit(const std::function<bool()>& write, rlim_t limit) {
    // The limit belongs to a process and would otherwise stay in force for later tests, so it is
    // set in a child. The child works on the same files, and the parent can inspect them
    // afterwards.
    const pid_t child = fork();
    if (child == 0) {
        // By default SIGXFSZ ends the process. When it is ignored, the write call fails with an
        // error instead, and the code under test gets the chance to handle it.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit small{limit, limit};
        setrlimit(RLIMIT_FSIZE, &small);
        // _exit skips the exit handlers and buffered output inherited from the parent, which would
        // otherwise run or be printed twice. The code is 1 for success, the reverse of the usual
        // meaning.
        _exit(write() ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // Only a normal exit with 0 counts as a write that reported failure. A child killed by a
    // signal gives true and so fails the test, instead of passing for a handled error.
    return !WIFEXITED(status) || WEXITSTATUS(status) != 0;
}

// The settings of both programs were written in place or created by one write: cut short, they
// left a part, later read as defaults. Each writer now leaves the old file or none.
TEST(QajSettings, AWriteCutShortLeavesTheOldFileOrNone) {
    const std::string old = "[0][0]96x64C2X0";
    const std::string converter = "[LANGUAGE]\r\nLANGUAGE=0\r\n[PREFERENCE]\r\nOUTWAVFORMAT=04\r\n";
    // Each limit is below what the writer has to store: 8 against the 20 bytes of a new file, 64
    // against a folder of 200 characters, and 64 against 55 + 200 = 255 bytes of converter
    // settings. An empty before means that no file exists at the start.
    const struct {
        const char* name;
        std::optional<std::string> before;
        std::function<bool(const std::filesystem::path&)> write;
        rlim_t limit;
    } cases[] = {
        {"created", std::nullopt,
         [](const std::filesystem::path& file) {
             QajSettings s;
             return qaj::readOrCreateSettings(file, s) == qaj::SettingsSource::Created;
         },
         8},
        {"written on exit", old,
         [](const std::filesystem::path& file) {
             QajSettings s;
             s.lastFolder = std::string(200, 'f');
             return qaj::writeSettingsOnExit(file, s);
         },
         64},
        {"converter's patched", converter + std::string(200, ';'),
         [](const std::filesystem::path& file) {
             return qaj::patchConverterSettingsFile(file, true) == qaj::PatchResult::Rewritten;
         },
         64},
    };
    for (const auto& c : cases) {
        testsupport::TempDir dir;
        const auto file = dir / "settings.ini";
        if (c.before) {
            // The parent writes the old file, outside the limit, so it is complete before the
            // child starts.
            writeFileBytes(file, bytesOf(*c.before));
        }
        EXPECT_FALSE(writtenUnderFileLimit([&] { return c.write(file); }, c.limit)) << c.name;
        if (c.before) {
            EXPECT_EQ(readFileBytes(file), bytesOf(*c.before)) << c.name;
        }
        // Counting the directory entries also catches a temporary file left behind by the failed
        // write, which comparing the old file's bytes would miss.
        const std::size_t files = c.before ? 1 : 0;
        EXPECT_EQ(static_cast<std::size_t>(
                      std::distance(std::filesystem::directory_iterator(dir.path()), {})),
                  files)
            << c.name << ": nothing but the old file";
    }
}

}  // namespace
