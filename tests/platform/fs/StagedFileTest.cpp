/*
 * Checks that a file is published whole or not at all: StagedFile writes to a hidden temporary
 * beside the target and gives it the final name on commit, and removeStaleTemporaries clears
 * temporaries whose creator has ended. The two meet in the temporary's name, which carries a
 * process id and an attempt number, and in the lock that a writer holds on the file. Disk faults
 * are simulated by swapping single functions in FileOps, while processes, locks and links are
 * real.
 */
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/fs/FileContents.h"
#include "platform/fs/FileDescriptor.h"
#include "platform/fs/StagedFile.h"
#include "platform/fs/StaleTemporaries.h"
#include "tests/support/TempDir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using testsupport::TempDir;

std::string contentsOf(const fs::path& file) {
    // The fallback text equals none of the expected contents, so an unreadable file shows up as a
    // failed comparison.
    return readFileContents(file).value_or("unreadable");
}

void writeFile(const fs::path& file, const std::string& text) {
    // The stream is a temporary object, so the file is flushed and closed by the end of this
    // statement and can be read at once.
    std::ofstream(file, std::ios::binary) << text;
}

std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// This is a view, not a copy, so the text must outlive it. A literal passed in a call becomes a
// temporary string that lives until the whole call expression ends, which covers staged.write.
std::span<const std::uint8_t> bytesOf(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// A process id that certainly belonged to a process that has ended.
pid_t endedProcess() {
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    // Waiting also reaps the child. Until then it would remain as a zombie that keeps its process
    // id and still looks present to a check by id.
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

TEST(StagedFile, PublishesUnderTheFinalNameOnlyOnCommit) {
    TempDir dir;
    const auto target = dir / "song.mp3";
    writeFile(target, "old");
    StagedFile staged(target);
    EXPECT_EQ(staged.temporaryPath().filename().string(),
              temporaryNameFor("song.mp3", ::getpid(), 0));
    staged.write(bytesOf("new "));
    staged.write(bytesOf("song"));
    staged.setPermissions(0640);
    EXPECT_EQ(contentsOf(target), "old") << "readers see the old file until the commit";
    // A flock belongs to the open file, not to the process, so a second open meets the writer's
    // lock even from here. LOCK_NB makes the attempt fail at once instead of blocking the test.
    const UniqueFd other(::open(staged.temporaryPath().c_str(), O_RDONLY | O_CLOEXEC));
    EXPECT_NE(::flock(other.get(), LOCK_EX | LOCK_NB), 0) << "the writer holds its temporary";

    staged.commit();
    EXPECT_EQ(contentsOf(target), "new song");
    EXPECT_EQ(staged.bytesWritten(), 8U);
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"song.mp3"});
}

TEST(StagedFile, DroppedWithoutCommitLeavesTheOldFileAndNoTemporary) {
    TempDir dir;
    writeFile(dir / "song.mp3", "old");
    {
        StagedFile a(dir / "song.mp3");
        // Process and target are the same for both, so only the attempt number can keep their
        // names apart.
        StagedFile b(dir / "song.mp3");
        EXPECT_NE(a.temporaryPath(), b.temporaryPath()) << "concurrent writers never meet";
        a.write(bytesOf("half"));
    }
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"song.mp3"});
    EXPECT_EQ(contentsOf(dir / "song.mp3"), "old");
}

TEST(StagedFile, CommitSyncsWhatAnotherWriterPutInTheTemporary) {
    TempDir dir;
    StagedFile staged(dir / "out.wav");
    // The engine's server writes the file by its path, through a descriptor of its own.
    writeFile(staged.temporaryPath(), "written elsewhere");
    // Nothing went through staged.write, so commit must not depend on bytes it has counted itself.
    staged.commit();
    EXPECT_EQ(contentsOf(dir / "out.wav"), "written elsewhere");
}

TEST(StagedFile, FolderThatTakesNoFileIsReportedAndLeavesNothing) {
    TempDir dir;
    writeFile(dir / "plain", "x");
    try {
        // The constructor already throws, because it creates the temporary in the target's folder
        // and "plain" is no folder. The message names the target rather than the temporary.
        StagedFile staged(dir / "plain" / "a.mp3");
        FAIL() << "made a file under a regular file";
    } catch (const FileError& e) {
        EXPECT_THAT(e.what(), HasSubstr("cannot write '" + (dir / "plain" / "a.mp3").string()));
        EXPECT_THAT(e.what(), HasSubstr("Not a directory"));
    }
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"plain"});
}

// Faults a disk seldom shows on demand: each step of publishing fails once in turn.
ssize_t failingWrite(int, const void*, std::size_t) {
    errno = EIO;
    return -1;
}
// A write that returns 0 sets no errno and makes no progress, so retrying it could go on for ever.
// It has to be reported as a full disk instead.
ssize_t writingNothing(int, const void*, std::size_t) {
    return 0;
}
int failingSync(int) {
    errno = EIO;
    return -1;
}
int failingRename(const char*, const char*) {
    errno = EXDEV;
    return -1;
}

TEST(StagedFile, AFailedStepRemovesTheTemporaryKeepsTheOldFileAndReports) {
    struct Case {
        const char* name;
        FileOps ops;
        const char* reason;
    };
    // Each FileOps keeps its default functions apart from the one replaced, so a case fails at
    // exactly that step.
    FileOps write;
    write.write = failingWrite;
    FileOps full;
    full.write = writingNothing;
    FileOps sync;
    sync.fsync = failingSync;
    FileOps rename;
    rename.rename = failingRename;
    const Case cases[] = {
        {"write", write, "Input/output error"},
        {"write of nothing", full, "No space left on device"},
        {"data sync", sync, "Input/output error"},
        {"rename", rename, "Invalid cross-device link"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        writeFile(dir / "clip.QAJ", "old clip");
        try {
            // The object lives inside the try block, so unwinding destroys it before the handler
            // runs. The folder listing in the handler therefore shows what is left after its
            // cleanup.
            StagedFile staged(dir / "clip.QAJ", c.ops);
            staged.write(bytesOf("new clip"));
            staged.commit();
            FAIL() << "reported success";
        } catch (const FileError& e) {
            EXPECT_THAT(e.what(), HasSubstr("cannot write '" + (dir / "clip.QAJ").string()));
            EXPECT_THAT(e.what(), HasSubstr(c.reason));
            EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"clip.QAJ"})
                << "the temporary is gone before the error reaches the caller";
        }
        EXPECT_EQ(contentsOf(dir / "clip.QAJ"), "old clip");
    }
}

// A write that takes one byte at a time and is interrupted before every other byte.
ssize_t stutteringWrite(int fd, const void* data, std::size_t) {
    // The flag lasts between calls and is flipped first, so the very first call is interrupted.
    // The 18 bytes of the text below thus take 36 calls: 18 interruptions and 18 writes of one
    // byte.
    static bool interrupt = false;
    interrupt = !interrupt;
    if (interrupt) {
        errno = EINTR;
        return -1;
    }
    return ::write(fd, data, 1);
}

TEST(WriteAll, GoesOnAfterShortWritesAndInterruptions) {
    TempDir dir;
    FileOps ops;
    ops.write = stutteringWrite;
    {
        StagedFile staged(dir / "a.txt", ops);
        staged.write(bytesOf("every byte arrives"));
        staged.commit();
    }
    EXPECT_EQ(contentsOf(dir / "a.txt"), "every byte arrives");
}

TEST(StaleTemporaries, NamesCarryTheCreatorAndReadBack) {
    struct Case {
        std::string name;
        std::optional<pid_t> creator;
    };
    // A name is a dot, the final name, a dot, the creator, a dash, the attempt and ".part". The
    // final name may hold dots itself, so the ids are taken from the last parts:
    // ".a.b.c.wav.17-0.part" gives 17. The creator must be above 0 and fit a pid_t, which rules
    // out 0 and 99999999999999.
    const Case cases[] = {
        {temporaryNameFor("a.mp3", 4242, 7), 4242},
        {".a.b.c.wav.17-0.part", 17},
        {".noext.1-99.part", 1},
        {"a.mp3.17-0.part", std::nullopt},  // not hidden
        {".a.mp3.17.part", std::nullopt},   // no attempt
        {".a.mp3.x-0.part", std::nullopt},
        {".a.mp3.17-0x.part", std::nullopt},
        {".a.mp3.0-0.part", std::nullopt},
        {".a.mp3.17-0.partial", std::nullopt},
        {"..17-0.part", std::nullopt},  // no final name
        {".17-0.part", std::nullopt},
        {".a.mp3.99999999999999-0.part", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(creatorOfTemporary(c.name), c.creator) << c.name;
    }
}

// A target named near the file system's limit once failed with "File name too long": its
// temporary's longer name did not fit.
TEST(StagedFile, ANameAtTheFileSystemsLimitIsPublished) {
    TempDir dir;
    std::string cjk;
    // 84 characters of three bytes make 252, and ".ra" brings the name to 255 bytes, which is
    // NAME_MAX on Linux. The other name has 254.
    for (int i = 0; i < 84; ++i) {
        cjk += "\xe6\xad\x8c";  // 歌
    }
    for (const std::string& name : {std::string(250, 'a') + ".mp3", cjk + ".ra"}) {
        // With these ids the suffix takes 16 bytes and the leading dot one more, so at most 255 -
        // 17 = 238 bytes of the name can stay. For the three-byte characters that means no more
        // than 79 of them, or 237 bytes.
        const auto temporary = temporaryNameFor(name, 4194304, 99);
        EXPECT_LE(temporary.size(), std::size_t{NAME_MAX});
        EXPECT_EQ(creatorOfTemporary(temporary), 4194304);
        // What is left of the name ends at a whole character.
        const std::string ids = ".4194304-99.part";
        const std::string kept = temporary.substr(1, temporary.size() - 1 - ids.size());
        EXPECT_TRUE(name.starts_with(kept));
        // In UTF-8 the later bytes of a character look like 10xxxxxx and give 0x80 under this
        // mask. If the first byte cut off were one of them, a character would have been split.
        EXPECT_NE(static_cast<unsigned char>(name[kept.size()]) & 0xC0U, 0x80U);
        {
            StagedFile file(dir / name);
            file.write(std::vector<std::uint8_t>{1, 2, 3});
            file.commit();
        }
        EXPECT_EQ(std::filesystem::file_size(dir / name), 3u) << name.size();
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
}

TEST(StaleTemporaries, OnlyOurOwnNamesOfEndedProcessesAreRemovedAndNoLinkIsFollowed) {
    TempDir dir;
    TempDir elsewhere;
    const pid_t ended = endedProcess();
    const std::string stale = temporaryNameFor("a.mp3", ended, 0);
    // The parent is a process other than this one that is still running, so its temporary has to
    // stay.
    const std::string live = temporaryNameFor("b.mp3", ::getppid(), 0);
    const std::string mine = temporaryNameFor("c.mp3", ::getpid(), 3);
    const std::string staleLink = temporaryNameFor("d.mp3", ended, 1);
    const std::string staleFolder = temporaryNameFor("e.mp3", ended, 2);
    // Its name says its creator ended, but a writer elsewhere (another PID namespace, another
    // host on a shared folder) still holds it.
    const std::string held = temporaryNameFor("f.mp3", ended, 3);
    // The last name has an ended creator but no attempt number, so it does not count as one of our
    // temporaries. The removal count of 1 below covers it, as it is not in the list of kept names.
    for (const auto& name : {stale, live, mine, std::string("a.mp3"),
                             std::string(".a.mp3.") + std::to_string(ended) + ".part"}) {
        writeFile(dir / name, "x");
    }
    writeFile(elsewhere / "precious.mp3", "keep");
    fs::create_symlink(elsewhere / "precious.mp3", dir / staleLink);
    fs::create_directory(dir / staleFolder);
    fs::create_directory(dir / "sub");
    writeFile(dir / held, "x");
    // This descriptor counts as a separate holder even within the same process, so the sweep
    // cannot get the lock and has to leave the file.
    const UniqueFd holder(::open((dir / held).c_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_EQ(::flock(holder.get(), LOCK_EX), 0);
    writeFile(dir / "sub" / stale, "x");

    // Only the stale name passes every test: our naming, an ended creator, a regular file and no
    // lock held on it.
    EXPECT_EQ(removeStaleTemporaries(dir.path()), 1U);
    EXPECT_FALSE(fs::exists(dir / stale));
    for (const auto& kept : {live, mine, staleLink, staleFolder, held, std::string("a.mp3")}) {
        // symlink_status looks at the link itself, whereas checking the plain path would follow it
        // and test the file it points to.
        EXPECT_TRUE(fs::exists(fs::symlink_status(dir / kept))) << kept;
    }
    EXPECT_TRUE(fs::exists(dir / "sub" / stale)) << "only the folder itself is swept";
    EXPECT_EQ(contentsOf(elsewhere / "precious.mp3"), "keep");
    // A folder that does not exist counts as nothing removed and raises no error.
    EXPECT_EQ(removeStaleTemporaries(dir / "missing"), 0U);
}

TEST(StaleTemporaries, TheFirstPublicationIntoAFolderClearsWhatACrashLeft) {
    TempDir dir;
    const std::string stale = temporaryNameFor("song.mp3", endedProcess(), 0);
    writeFile(dir / stale, "half a song");
    // The leftover belongs to another target, song.mp3, so this shows that publishing one file
    // clears the folder and not just temporaries of its own name.
    StagedFile staged(dir / "other.mp3");
    staged.commit();
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"other.mp3"});
}

}  // namespace
}  // namespace platform
