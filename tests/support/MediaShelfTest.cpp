/*
 * Runs the media shelf against the real ffmpeg tool and checks where its files land, how often
 * they are made and what a failure throws. The first three cases build shelves over temporary
 * folders, so they can compare everything found below the folder with what should be there. One of
 * them forks several processes that ask for the same file together. The last case uses the build's
 * shared media instead and writes only to a copy of it.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/MediaFixtures.h"
#include "tests/support/MediaShelf.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestMedia.h"

namespace testsupport {
namespace {

namespace fs = std::filesystem;

// Gives only the input half of a command; the shelf appends the output path itself.
std::vector<std::string> lavfi(const std::string& graph) {
    return {"-f", "lavfi", "-i", graph};
}

// Every regular file below the folder.
std::vector<fs::path> filesBelow(const fs::path& folder) {
    std::vector<fs::path> files;
    // The iteration order is unspecified, so callers compare a count or a list of at most one
    // file.
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            files.push_back(entry.path());
        }
    }
    return files;
}

// The same names, a longer tone: the tone and what is made of it are made again, beside the
// old ones, which the old recipes still find. No case may write them.
TEST(MediaShelf, AChangedRecipeGetsItsOwnFileAndSoDoesWhatIsMadeOfIt) {
    const TempDir dir;
    const auto table = [](const char* seconds) {
        return std::vector<MediaRecipe>{
            {"tone.wav", lavfi(std::string("sine=frequency=440:duration=") + seconds)},
            {"tone.flac", {"-i", "@tone.wav"}}};
    };
    // A shelf keeps pointers into the table it was given, so each table is a variable that
    // outlives its shelf, never a temporary.
    const auto shortTable = table("0.1");
    const auto longTable = table("0.2");
    const MediaShelf before(dir.path(), shortTable);
    const MediaShelf after(dir.path(), longTable);
    const fs::path shortTone = before.file("tone.wav");
    const fs::path shortFlac = before.file("tone.flac");
    const fs::path longTone = after.file("tone.wav");
    const fs::path longFlac = after.file("tone.flac");

    EXPECT_EQ(shortTone.filename(), "tone.wav");
    EXPECT_NE(shortTone, longTone);
    // Both tables give tone.flac the same arguments; the paths differ because the fingerprint of
    // @tone.wav is mixed into that of the file made from it.
    EXPECT_NE(shortFlac, longFlac);
    EXPECT_LT(fs::file_size(shortTone), fs::file_size(longTone));
    EXPECT_LT(fs::file_size(shortFlac), fs::file_size(longFlac));
    EXPECT_EQ(before.file("tone.flac"), shortFlac);
    // Two tables of two files each; anything left in a maker's run folder would raise the count.
    EXPECT_EQ(filesBelow(dir.path()).size(), 4U);
    const auto writable = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    EXPECT_EQ(fs::status(longFlac).permissions() & writable, fs::perms::none);
}

// Noise comes out different at every making: processes that ask for it at once, as parallel
// cases do, all read the one file published first, whole, and leave nothing else.
TEST(MediaShelf, MakersAtOnceAllReadTheFirstFileMadeWhole) {
    const TempDir shelfFolder;
    const TempDir results;
    const std::vector<MediaRecipe> table = {{"noise.wav", lavfi("anoisesrc=duration=1")}};
    // A starting gate: nothing is ever written, and each child blocks in read() until the last
    // write end is closed, which the parent does once all six are forked.
    int start[2];
    ASSERT_EQ(pipe(start), 0);
    constexpr int kMakers = 6;
    std::vector<pid_t> makers;
    for (int i = 0; i < kMakers; ++i) {
        const pid_t pid = fork();
        if (pid == 0) {
            // The child inherited a write end too; while it stayed open, its own read() would
            // never see the end of the pipe.
            close(start[1]);
            char go = 0;
            const bool started = read(start[0], &go, 1) == 0;  // the parent closed its end
            try {
                // Built after the fork, so the makers share nothing but the folder.
                const MediaShelf shelf(shelfFolder.path(), table);
                writeFileBytes(results / std::to_string(i), readFileBytes(shelf.file("noise.wav")));
            } catch (const std::exception&) {
                _exit(2);
            }
            // _exit() ends the child here, without running the rest of the test or destroying its
            // copies of the parent's temporary folders.
            _exit(started ? 0 : 1);
        }
        makers.push_back(pid);
    }
    close(start[0]);
    close(start[1]);
    for (const pid_t pid : makers) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }

    const fs::path published = MediaShelf(shelfFolder.path(), table).file("noise.wav");
    const auto bytes = readFileBytes(published);
    // 44100 * 2 = 88200 bytes, one second of 16-bit mono at 44100 Hz. Without this floor, six
    // equally empty files would pass the comparison below.
    ASSERT_GT(bytes.size(), 44100U * 2);
    for (int i = 0; i < kMakers; ++i) {
        EXPECT_EQ(readFileBytes(results / std::to_string(i)), bytes) << "maker " << i;
    }
    EXPECT_EQ(filesBelow(shelfFolder.path()), std::vector<fs::path>{published});
}

TEST(MediaShelf, WhatCannotBeMadeSaysWhyAndLeavesNoFile) {
    const TempDir dir;
    const std::vector<MediaRecipe> table = {
        {"broken.wav", lavfi("nosuchsource=duration=1")},
        {"reader.wav", {"-i", "@missing.wav"}},
    };
    const MediaShelf shelf(dir.path(), table);
    // Three points of failure: broken.wav fails in ffmpeg after its run folder exists, absent.wav
    // at the lookup, and reader.wav while its fingerprint is computed, before any folder is made.
    const struct {
        const char* name;
        const char* says;
    } cases[] = {
        {"broken.wav", "could not make broken.wav"},
        {"absent.wav", "has no absent.wav"},
        {"reader.wav", "has no missing.wav"},
    };
    for (const auto& c : cases) {
        try {
            shelf.file(c.name);
            ADD_FAILURE() << c.name << " was made";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
    // The fingerprint folder made for broken.wav may remain; only regular files are counted.
    EXPECT_EQ(filesBelow(dir.path()), std::vector<fs::path>{});
    const std::vector<MediaRecipe> twice = {{"a.wav", {}}, {"a.wav", {}}};
    EXPECT_THROW(MediaShelf(dir.path(), twice), std::logic_error);
}

// A case that changed a shared file would change it for every case after it: it changes a copy.
TEST(MediaShelf, ACopyOfTheBuildsFileIsTheCasesOwn) {
    const fs::path shared = testMedia("sine440-1s.wav");
    const auto original = readFileBytes(shared);

    const TempDir dir;
    const fs::path copy = copyOfTestMedia("sine440-1s.wav", dir / "songs", "song.wav");
    EXPECT_EQ(copy, dir / "songs" / "song.wav");
    EXPECT_EQ(readFileBytes(copy), original);
    // Were the copy a link to the shared file, these three bytes would show up there.
    writeFileBytes(copy, {1, 2, 3});
    EXPECT_EQ(readFileBytes(shared), original);
    copyOfTestMedia("sine440-1s.wav", dir / "songs", "song.wav");
    EXPECT_EQ(readFileBytes(copy), original) << "a copy replaces what is there";
}

}  // namespace
}  // namespace testsupport
