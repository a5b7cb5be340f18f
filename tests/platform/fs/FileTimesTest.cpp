/*
 * Checks how changedAfter decides whether a song was altered since its target was made.
 * Modification times alone cannot decide it, since a user may put back a file with an older one.
 * On Linux, writing a file or setting its times or permissions also moves its status change time
 * to the present, and the cases are built around that difference.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "platform/fs/FileTimes.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The target is dated a minute after the song's files were made, as a conversion after them
// would be; each case then does to the song what a user might.
TEST(FileTimes, ASongChangedAfterItsTargetByAnyMeansIsChanged) {
    const struct {
        const char* what;
        void (*change)(const fs::path& song, const fs::path& target);
        bool changed;
    } cases[] = {
        {"left alone", [](const fs::path&, const fs::path&) {}, false},
        {"rewritten",
         [](const fs::path& song, const fs::path& target) {
             std::ofstream(song) << "longer sound";
             // The song was changed just now, so dating the target a minute back puts the change
             // after it without any waiting.
             fs::last_write_time(target, fs::file_time_type::clock::now() - 1min);
         },
         true},
        {"put back with an older time",
         [](const fs::path& song, const fs::path& target) {
             std::ofstream(song) << "other sound";
             fs::last_write_time(target, fs::file_time_type::clock::now() - 1min);
             // The song's modification time is now an hour before the target's, so comparing those
             // two would call it unchanged. Only its status change time still lies after the
             // target.
             fs::last_write_time(song, fs::last_write_time(target) - 1h);
         },
         true},
        {"made read-only",
         [](const fs::path& song, const fs::path& target) {
             fs::last_write_time(target, fs::file_time_type::clock::now() - 1min);
             fs::last_write_time(song, fs::last_write_time(target) - 1h);
             // The contents stay as they were here, and the modification time is again older than
             // the target's, so the answer has to come from the change of the file's status.
             fs::permissions(song, fs::perms::owner_read);
         },
         true},
        {"removed", [](const fs::path& song, const fs::path&) { fs::remove(song); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir;
        const fs::path song = dir / "song.wav";
        const fs::path target = dir / "song.mp3";
        std::ofstream(song) << "sound";
        std::ofstream(target) << "target";
        fs::last_write_time(target, fs::file_time_type::clock::now() + 1min);
        c.change(song, target);
        EXPECT_EQ(platform::changedAfter(song, target), c.changed);
    }
}

TEST(FileTimes, ATargetThatIsNotThereIsNeverNewer) {
    testsupport::TempDir dir;
    std::ofstream(dir / "song.wav") << "sound";
    // A missing target gives the same answer as an outdated one and raises no error.
    EXPECT_TRUE(platform::changedAfter(dir / "song.wav", dir / "missing.mp3"));
}

}  // namespace
