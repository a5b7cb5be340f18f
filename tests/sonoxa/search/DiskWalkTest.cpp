/*
 * Runs the song search's folder walk over scratch trees and checks which files come out, in what
 * order, with what progress, and how a search stops. The fixture builds files under dir_/tree,
 * calls walkForSongs directly and reads the hits back from a recording host. One test swaps in a
 * host that feeds a real song list, and the last drives DiskSearch, which walks on threads of its
 * own. The recording host keeps adding to its lists, so a test that walks twice has to reset it in
 * between.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/media/WavFile.h"
#include "sonoxa/search/DiskSearch.h"
#include "sonoxa/search/DiskWalk.h"
#include "sonoxa/search/SearchHost.h"
#include "sonoxa/songs/SongLists.h"
#include "tests/sonoxa/songs/ReadSongDetails.h"
#include "tests/sonoxa/songs/StagedPluginsTest.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestMedia.h"

namespace {

namespace fs = std::filesystem;
using sonoxa::SearchRequest;

// "before<number>after", put together in steps (GCC 12 warns wrongly on "x" + std::string).
std::string named(const char* before, int number, const char* after) {
    std::string name(before);
    name += std::to_string(number);
    name += after;
    return name;
}

// Records what a walk hands over; any thread.
class RecordingHost : public sonoxa::SearchHost {
  public:
    // The number passed first is ignored, so hits of several searches land in one list, in the
    // order they arrive.
    void addFoundSong(int, const std::string& path) override {
        const std::lock_guard lock(mutex_);
        found_.push_back(path);
    }
    void searchProgress(int, int percent) override {
        const std::lock_guard lock(mutex_);
        progress_.push_back(percent);
    }
    void searchFinished(int) override { finished_.fetch_add(1); }

    // Hands out a copy made under the lock, so the caller can loop over it while a walk still adds
    // hits.
    std::vector<std::string> found() {
        const std::lock_guard lock(mutex_);
        return found_;
    }
    std::vector<int> progress() {
        const std::lock_guard lock(mutex_);
        return progress_;
    }
    int finished() const { return finished_.load(); }
    // Leaves finished_ alone: a test that waits for a search to end compares the count with the
    // value it had before.
    void reset() {
        const std::lock_guard lock(mutex_);
        found_.clear();
        progress_.clear();
    }

  private:
    std::mutex mutex_;
    std::vector<std::string> found_;  // guarded by mutex_
    std::vector<int> progress_;       // guarded by mutex_
    // Atomic rather than under mutex_, so the storm test can poll it from its own thread while a
    // search runs.
    std::atomic<int> finished_{0};
};

class DiskWalk : public sonoxatest::StagedPluginsTest {
  protected:
    // Makes the parent folders as well. An existing file is truncated, and the default size of 0
    // gives an empty file, which the walk still reports when its name fits.
    void file(const std::string& relative, std::size_t size = 0) {
        const fs::path path = dir_ / "tree" / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path) << std::string(size, 'x');
    }
    // Returns hits relative to the tree, in the order the walk reported them. They are everything
    // the host holds, so without a reset an earlier walk's hits come back too. The walk has ended
    // by the time walkForSongs returns, so no waiting is needed.
    std::vector<std::string> walk(const std::string& pattern, std::uint64_t used = 0) {
        const SearchRequest request{{dir_ / "tree"}, used, pattern};
        EXPECT_TRUE(sonoxa::walkForSongs(request, *plugins_, 1, host_, stop_));
        std::vector<std::string> names;
        for (const auto& path : host_.found()) {
            // fs::relative resolves symbolic links, so a song reached through a link would show up
            // as a second entry under its target's name.
            names.push_back(fs::relative(path, dir_ / "tree").string());
        }
        return names;
    }

    testsupport::TempDir dir_;
    RecordingHost host_;
    // Stays false in this fixture, which is why walk() can expect a completed run.
    std::atomic<bool> stop_{false};
};

TEST_F(DiskWalk, EveryFolderIsWalkedInNameOrderButBinsLinksAndOtherFiles) {
    file("b/song.wav");
    file("a/song.wav");
    file("a/notes.txt");
    file("Music/love.mp3");
    file("love.mp3");
    file("Recycled/old.wav");
    file("deep/RECYCLED/old.wav");
    file(".Trash-1000/files/old.wav");
    file("$RECYCLE.BIN/old.wav");
    // The link points back at the tree itself, so following it would find the same songs again,
    // one level deeper each time.
    fs::create_directory_symlink(dir_ / "tree", dir_ / "tree" / "loop");
    fs::create_symlink(dir_ / "tree" / "a" / "song.wav", dir_ / "tree" / "linked.wav");
    // A pipe with a song's name: opening one for reading blocks until a writer comes, so the name
    // alone must not make it a hit.
    ASSERT_EQ(mkfifo((dir_ / "tree" / "pipe.wav").c_str(), 0600), 0);

    // Names sort by byte value, files and folders together: "Music" (M is 77) comes before "a"
    // (97), and the file love.mp3 after the folder b.
    EXPECT_EQ(walk("*.*"),
              (std::vector<std::string>{"Music/love.mp3", "a/song.wav", "b/song.wav", "love.mp3"}));
    host_.reset();
    // A name pattern is tested on files; every folder is still entered.
    EXPECT_EQ(walk("love.MP3"), (std::vector<std::string>{"Music/love.mp3", "love.mp3"}));
}

// A rip's image is left to the sheet beside it that names it; a sheet naming another folder's
// image, or one that cannot be read, leaves that image a song.
TEST_F(DiskWalk, ASheetStandsForTheImagesOfItsFolderThatItNames) {
    file("rip/CDImage.flac");
    file("rip/CDImage.cue");
    // Replaces the empty sheet made above. The sheet says CDImage.wav while the file is
    // CDImage.flac, and the image is still left out, so the extensions need not agree. The
    // temporary stream closes at the end of the statement, so the text is on disk before the walk.
    std::ofstream(dir_ / "tree/rip/CDImage.cue") << "FILE \"CDImage.wav\" WAVE\n TRACK 01 AUDIO\n"
                                                 << "  INDEX 01 00:00:00\n";
    // In the sheet's folder but not named by it, so it stays a song, even though
    // other/elsewhere.cue names it from another folder.
    file("rip/bonus.flac");
    file("other/disc.flac");
    // Three bytes of 'x' hold no FILE line, so disc.flac beside it stays listed, and so does the
    // sheet itself.
    file("other/broken.cue", 3);
    file("other/elsewhere.cue");
    std::ofstream(dir_ / "tree/other/elsewhere.cue") << "FILE \"../rip/bonus.flac\" WAVE\n";
    EXPECT_EQ(walk("*.*"), (std::vector<std::string>{"other/broken.cue", "other/disc.flac",
                                                     "other/elsewhere.cue", "rip/CDImage.cue",
                                                     "rip/bonus.flac"}));
}

// Adds the walk's hits to a song list as the window does, on the walk's thread, their
// decoders read by a details pool.
class ListingHost : public sonoxa::SearchHost {
  public:
    explicit ListingHost(const sonoxa::PluginTable& plugins) : lists_(plugins, [](int) {}) {
        lists_.readDetailsWith(&details_);
    }
    void addFoundSong(int, const std::string& path) override {
        lists_.AddSong(path, sonoxa::SongLists::AddMode::Bulk);
    }
    void searchProgress(int, int) override {}
    void searchFinished(int) override {}
    // Once every listed song's decoder has been read.
    std::vector<std::string> listed() {
        sonoxatest::applyAllSongDetails(lists_, details_);
        std::vector<std::string> paths;
        for (int row = 0; row < lists_.songList().rowCount(); ++row) {
            paths.push_back(lists_.songList().songPath(row));
        }
        return paths;
    }

  private:
    // Declared before lists_, which holds a pointer to it: members are destroyed in reverse order,
    // so the pool outlives the lists.
    sonoxa::SongDetailsPool details_{[] {}};
    sonoxa::SongLists lists_;
};

// XDG_DATA_HOME pointed elsewhere for a scope.
class DataHome {
  public:
    explicit DataHome(const fs::path& folder) {
        // The value is copied because setenv may invalidate the pointer from getenv. An empty old_
        // means the variable was unset, and the destructor then unsets it instead of leaving it
        // blank.
        if (const char* value = std::getenv("XDG_DATA_HOME")) {
            old_ = value;
        }
        ::setenv("XDG_DATA_HOME", folder.c_str(), 1);
    }
    ~DataHome() {
        if (old_) {
            ::setenv("XDG_DATA_HOME", old_->c_str(), 1);
        } else {
            ::unsetenv("XDG_DATA_HOME");
        }
    }
    DataHome(const DataHome&) = delete;
    DataHome& operator=(const DataHome&) = delete;

  private:
    std::optional<std::string> old_;
};

// Only what a decoder opens as sound is listed, and the desktop's bin is passed over like a
// drive's.
TEST_F(DiskWalk, SearchAllListsSongsButNeitherSystemFilesNorTheDesktopsTrash) {
    const fs::path tree = dir_ / "tree";
    const auto wav = [&](const fs::path& relative) {
        fs::create_directories((tree / relative).parent_path());
        platform::media::WavWriter writer(tree / relative, {8000, 1, 16});
        // 16000 zero bytes at 8000 Hz, mono, 16 bits make one second of silence, a file a decoder
        // can really open.
        writer.write(std::vector<std::uint8_t>(16000));
        writer.finish();
    };
    wav("music/a.wav");
    // With XDG_DATA_HOME set to tree/data, data/Trash is the desktop's bin. Both files in it are
    // valid sound, so only their folder can keep them off the list.
    wav("data/Trash/files/deleted.wav");
    wav("data/Trash/info/old.wav");
    testsupport::copyOfTestMedia("sine500-0.5s-64k.mp3", tree / "music", "b.mp3");
    // A fixed seed gives the same noise in each run, so the outcome does not vary.
    std::mt19937 random(7);
    std::vector<std::uint8_t> noise(64 * 1024);
    for (auto& byte : noise) {
        byte = static_cast<std::uint8_t>(random());
    }
    fs::create_directories(tree / "system");
    testsupport::writeFileBytes(tree / "system/PAGEFILE.DAT", noise);
    // The name passes for a song; only the content can rule it out.
    testsupport::writeFileBytes(tree / "music/noise.mp3", noise);

    const DataHome data(tree / "data");
    ListingHost host(*plugins_);
    ASSERT_TRUE(sonoxa::walkForSongs(SearchRequest{{tree}, 0, "*.*"}, *plugins_, 1, host, stop_));
    EXPECT_EQ(host.listed(), (std::vector<std::string>{(tree / "music/a.wav").string(),
                                                       (tree / "music/b.mp3").string()}));
}

// Each file is a quarter of the used space given, so the first four report 25, 50, 75 and 100, and
// the other four report nothing more.
TEST_F(DiskWalk, ProgressCountsAllocatedBytesAgainstTheUsedSpaceAndStopsAtAHundred) {
    for (int i = 0; i < 8; ++i) {
        file(named("f", i, ".bin"), 8192);
    }
    struct stat info {};
    ASSERT_EQ(stat((dir_ / "tree" / "f0.bin").c_str(), &info), 0);
    // st_blocks counts units of 512 bytes on Linux, whatever the file system's block size. The
    // space taken can differ from the 8192 bytes written, so it is measured on a real file.
    const auto perFile = static_cast<std::uint64_t>(info.st_blocks) * 512;
    walk("*.*", perFile * 4);
    EXPECT_EQ(host_.progress(), (std::vector<int>{25, 50, 75, 100}));
    host_.reset();
    walk("*.*", 0);  // nothing used: it stays at 0
    EXPECT_TRUE(host_.progress().empty());
}

TEST_F(DiskWalk, TenThousandFilesAreAllFound) {
    for (int folder = 0; folder < 100; ++folder) {
        for (int song = 0; song < 100; ++song) {
            file(named("f", folder, "/") + named("s", song, ".mp3"));
        }
    }
    EXPECT_EQ(walk("*.*").size(), 10000U);
}

// The walk runs in a forked child, and only its exit code comes back: 0 for the expected list, 1
// for another list, 99 if it could not give up root.
TEST_F(DiskWalk, AFolderTheUserCannotReadIsPassedOver) {
    file("a/first.wav");
    file("locked/hidden.wav");
    file("z/last.wav");
    // The child may run as another user, who needs read and execute rights here to reach the tree.
    fs::permissions(dir_.path(),
                    fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(dir_ / "tree" / "locked", fs::perms::owner_all);
    // Root reads every folder: the walk runs as an unprivileged user then.
    const pid_t child = fork();
    if (child == 0) {
        // The group goes first: once setuid has given up root, the process may no longer change
        // its group.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
            _exit(99);
        }
        const auto found = walk("*.*");
        // _exit ends the child without running the exit handlers or flushing the output buffers it
        // inherited from the test program.
        _exit(found == std::vector<std::string>{"a/first.wav", "z/last.wav"} ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // False when a signal ended the child, in which case the exit code below would mean nothing.
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Start and stop storms: every thread ends, none is left, each stop is quick.
TEST_F(DiskWalk, SearchesStartedAndStoppedInAStormLeaveNoThread) {
    for (int i = 0; i < 300; ++i) {
        file(named("s", i, "/song.wav"));
    }
    // Polls about once a millisecond until done() holds or the time is up. It does not say which
    // of the two happened, so the caller has to check the condition itself.
    const sonoxa::WaitPumping sleepWait = [](const std::function<bool()>& done,
                                             std::chrono::milliseconds wait) {
        const auto deadline = std::chrono::steady_clock::now() + wait;
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };
    {
        sonoxa::DiskSearch search(*plugins_, host_);
        for (int i = 0; i < 40; ++i) {
            search.start({{dir_ / "tree"}, 0, "*.*"});
            // Every third search, 14 of the 40, is left running, so the next start can meet one
            // still at work. The last of them, i = 39, is stopped after the loop.
            if (i % 3 != 0) {
                EXPECT_TRUE(search.stop(sleepWait, std::chrono::milliseconds(400)));
            }
        }
        search.stop(sleepWait, std::chrono::milliseconds(400));
        // One more that runs to its end.
        const int before = host_.finished();
        search.start({{dir_ / "tree"}, 0, "*.*"});
        sleepWait([&] { return host_.finished() > before; }, std::chrono::seconds(30));
        // An exact count: it fails if the wait ran out, and also if a search from the storm still
        // reported its end late.
        EXPECT_EQ(host_.finished(), before + 1);
        search.stopAndJoin(sleepWait);
    }
}

}  // namespace
