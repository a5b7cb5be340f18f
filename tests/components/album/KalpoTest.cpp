/*
 * Packs songs and a small shell player into one album program, starts it as a child process and
 * judges it from outside: by its exit code, by the notes the player leaves in the out folder and
 * by what remains in the runtime folder. The folders reach the child through environment
 * variables, which it copies when it starts, so they must be set before each start. Tests that
 * need a running player wait for its ready file before they send a signal. Others damage the
 * album's bytes, stop it in the middle of a write or shrink its disk.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "components/album/AlbumFolder.h"
#include "platform/process/Process.h"
#include "sonoxa/convert/AlbumContents.h"
#include "sonoxa/convert/AlbumPacker.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// A player that shows what it was given: where it ran, its arguments, the folder's files.
constexpr const char* kPlayerScript = R"(#!/bin/sh
out="$ALBUM_TEST_OUT"
pwd > "$out/where"
stat -c %a . > "$out/mode"
echo "$@" > "$out/arguments"
for f in *; do cp "$f" "$out/copy-$f"; done
ls -A "$XDG_RUNTIME_DIR" > "$out/runtime"
if [ -n "$ALBUM_TEST_WAIT" ]; then echo $$ > "$out/pid"; echo > "$out/ready"; exec sleep 30; fi
exit 7
)";

// A linear congruential generator, so a seed gives the same bytes on every run. Bits 16 to 23 are
// taken because the lowest bits of such a generator repeat after short cycles. Seed 1 becomes
// 1103527590, which shifted by 16 is 16838 and leaves 198 as the first byte.
Bytes randomBytes(std::size_t size, unsigned seed) {
    Bytes bytes(size);
    for (auto& b : bytes) {
        seed = seed * 1103515245U + 12345U;
        b = static_cast<std::uint8_t>(seed >> 16);
    }
    return bytes;
}

// The state of a process as /proc shows it ('R', 'S', 'T', 'Z' ...), or 0 when it is gone.
char stateOf(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    // The program's name stands in brackets and may hold spaces or brackets itself, so the search
    // runs from the end: in "42 (a) b) S 1" the state is two places after the last bracket. For a
    // process that is gone the line stays empty.
    const auto close = line.rfind(')');
    return close == std::string::npos || close + 2 >= line.size() ? '\0' : line[close + 2];
}

// Checks the condition before the clock, so one that is already true succeeds whatever the limit.
// The short pause between checks lets a test catch an album in the middle of a file.
bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    const auto start = std::chrono::steady_clock::now();
    while (!condition()) {
        if (std::chrono::steady_clock::now() - start > limit) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

// Runs `program` to its end in a mount namespace of its own where `folder` is a tmpfs of
// `bytes`: its wait status, or nothing when this system lets no test mount one.
std::optional<int> runOverTmpfs(const fs::path& program, const fs::path& folder,
                                std::size_t bytes) {
    constexpr int kNoMount = 99;
    const std::string path = program.string();
    const std::string target = folder.string();
    const std::string options = "size=" + std::to_string(bytes);
    // Maps one id onto itself, for example "1000 1000 1". It is read before the fork because an id
    // without a mapping reads as the overflow id in a new user namespace.
    const std::string uidMap =
        std::to_string(::geteuid()) + " " + std::to_string(::geteuid()) + " 1";
    // An unprivileged process may write this map only once setgroups is denied, so the child
    // writes that file first.
    const std::string gidMap =
        std::to_string(::getegid()) + " " + std::to_string(::getegid()) + " 1";
    // The kernel takes an id map in a single write, so a short write counts as a failure and is
    // not continued.
    const auto write = [](const char* file, const std::string& text) {
        const int fd = ::open(file, O_WRONLY | O_CLOEXEC);
        const bool written =
            fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        if (fd >= 0) {
            ::close(fd);
        }
        return written;
    };
    const auto mountTmpfs = [&] {
        // Mounts are made private first; where they are shared, the tmpfs would otherwise spread
        // to the namespace the tests run in.
        return ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
               ::mount("tmpfs", target.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) ==
                   0;
    };
    // The child changes its own namespaces alone, so the test process keeps seeing the ordinary
    // folder. It leaves through _exit, which skips the exit handlers and buffers copied from the
    // test process.
    const pid_t pid = ::fork();
    if (pid == 0) {
        // As root, or else as ourselves in a user namespace of our own.
        const bool mounted =
            (::unshare(CLONE_NEWNS) == 0 && mountTmpfs()) ||
            (::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0 && write("/proc/self/setgroups", "deny") &&
             write("/proc/self/uid_map", uidMap) && write("/proc/self/gid_map", gidMap) &&
             mountTmpfs());
        if (!mounted) {
            ::_exit(kNoMount);
        }
        char* const arguments[] = {const_cast<char*>(path.c_str()), nullptr};
        ::execv(path.c_str(), arguments);
        ::_exit(127);
    }
    const int status = platform::waitForStatus(pid);
    if (WIFEXITED(status) && WEXITSTATUS(status) == kNoMount) {
        return std::nullopt;
    }
    return status;
}

// Gives each test a temporary folder with a freshly packed album. The environment belongs to the
// whole process, so a variable changed in a test reaches each child started after it.
class KalpoTest : public ::testing::Test {
  protected:
    KalpoTest() {
        fs::create_directories(out_);
        fs::create_directories(runtime_);
        ::setenv("ALBUM_TEST_OUT", out_.c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
        ::setenv("XDG_CACHE_HOME", (dir_ / "cache").c_str(), 1);
        songs_ = {{"a.mp3", randomBytes(70000, 1)}, {"一二三.dac", randomBytes(1000, 2)}};
        testsupport::writeFileBytes(
            dir_ / "Melbrix", Bytes(kPlayerScript, kPlayerScript + std::strlen(kPlayerScript)));
        album_ = pack(dir_ / "album", songs_);
    }
    ~KalpoTest() override {
        ::unsetenv("ALBUM_TEST_WAIT");
        ::unsetenv("XDG_CACHE_HOME");
    }

    // An album of these songs with the player script, packed as the converter packs.
    fs::path pack(const fs::path& output, const std::vector<std::pair<std::string, Bytes>>& songs) {
        // The job takes paths, so each song is written to disk first. A song's number in the
        // description is its place in the list, so both lists must keep the same order.
        sonoxa::AlbumJob job;
        job.stub = testsupport::appFolder() / "Dav2idi" / "Kalpo";
        job.output = output;
        std::vector<sonoxa::AlbumSong> described;
        for (std::size_t i = 0; i < songs.size(); ++i) {
            const fs::path song = dir_ / "songs" / songs[i].first;
            fs::create_directories(song.parent_path());
            testsupport::writeFileBytes(song, songs[i].second);
            job.songs.push_back({songs[i].first, song});
            described.push_back({static_cast<int>(i), songs[i].first});
        }
        job.playerFiles = {{"Melbrix", dir_ / "Melbrix"}};
        job.description =
            sonoxa::albumDescription("mp3", static_cast<int>(songs.size()), described);
        const std::atomic<bool> stop{false};
        const auto outcome = sonoxa::packAlbum(job, stop);
        EXPECT_EQ(outcome.result, sonoxa::AlbumOutcome::Result::Built) << outcome.detail;
        return output;
    }

    platform::ProcessOutput run(const fs::path& program, std::vector<std::string> arguments) {
        return platform::runCapturingOutput({program, std::move(arguments), dir_.path()});
    }

    // Starts the album with a player that waits; its run folder once the player runs.
    std::pair<int, fs::path> startWaiting(const fs::path& out) {
        fs::create_directories(out);
        ::setenv("ALBUM_TEST_OUT", out.c_str(), 1);
        ::setenv("ALBUM_TEST_WAIT", "1", 1);
        // The child has its copy of the environment once started, so both variables go back at
        // once and an album started later does not wait.
        const int pid = platform::startRedirected({album_, {}, dir_.path()}, {});
        ::unsetenv("ALBUM_TEST_WAIT");
        ::setenv("ALBUM_TEST_OUT", out_.c_str(), 1);
        EXPECT_GT(pid, 0);
        // The script writes ready last, after where and pid, so once it exists the other two can
        // be read.
        EXPECT_TRUE(waitUntil([&] { return fs::exists(out / "ready"); }, std::chrono::seconds(20)));
        return {pid, text(out / "where")};
    }

    // Drops one trailing newline, the one pwd or echo adds, so the text can serve as a path. An
    // empty file gives an empty string.
    static std::string text(const fs::path& file) {
        const auto bytes = testsupport::readFileBytes(file);
        std::string line(bytes.begin(), bytes.end());
        if (!line.empty() && line.back() == '\n') {
            line.pop_back();
        }
        return line;
    }

    bool runtimeIsEmpty() const { return fs::is_empty(runtime_); }

    // Has to stay above the folders below, which are built from it in declaration order.
    testsupport::TempDir dir_;
    fs::path out_ = dir_ / "out";
    fs::path runtime_ = dir_ / "runtime";
    std::vector<std::pair<std::string, Bytes>> songs_;
    fs::path album_;
};

TEST_F(KalpoTest, RunsThePlayerInAFolderOfItsOwnAndLeavesNothing) {
    const auto result = run(album_, {"--once", "x y"});
    // The script ends with 7, so this shows both that the player ran and that its result came
    // through the album program.
    EXPECT_EQ(result.exitCode, 7) << result.text;
    for (const auto& [name, bytes] : songs_) {
        EXPECT_EQ(testsupport::readFileBytes(out_ / std::string("copy-").append(name)), bytes)
            << name;
    }
    EXPECT_TRUE(fs::exists(out_ / "copy-_Melbrix_.ma"));
    const auto where = testsupport::readFileBytes(out_ / "where");
    const fs::path folder(std::string(where.begin(), where.end() - 1));
    EXPECT_EQ(folder.parent_path(), runtime_);
    EXPECT_EQ(testsupport::readFileBytes(out_ / "mode"), (Bytes{'7', '0', '0', '\n'}));
    EXPECT_EQ(
        testsupport::readFileBytes(out_ / "arguments"),
        Bytes(std::string_view("--once x y\n").begin(), std::string_view("--once x y\n").end()));
    EXPECT_TRUE(runtimeIsEmpty());
}

TEST_F(KalpoTest, SignalsReachThePlayerAndTheFolderStillGoes) {
    ::setenv("ALBUM_TEST_WAIT", "1", 1);
    const int pid = platform::startRedirected({album_, {}, dir_.path()}, {});
    ASSERT_GT(pid, 0);
    // A signal sent before this point could meet the album while it is still unpacking, which is a
    // different path.
    ASSERT_TRUE(waitUntil([&] { return fs::exists(out_ / "ready"); }, std::chrono::seconds(20)));
    ::kill(pid, SIGTERM);
    const int status = platform::waitForStatus(pid);
    // The album must end by a normal exit, with 128 plus the signal number: 143 for SIGTERM. Dying
    // of the signal itself would leave it no time to remove the folder.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
    EXPECT_TRUE(runtimeIsEmpty());
}

TEST_F(KalpoTest, ExtractOnlyUnpacksAndNeverWritesOverAFile) {
    const fs::path folder = dir_ / "extracted";
    ASSERT_EQ(run(album_, {"--extract", folder.string()}).exitCode, 0);
    for (const auto& [name, bytes] : songs_) {
        EXPECT_EQ(testsupport::readFileBytes(folder / name), bytes) << name;
    }
    EXPECT_EQ(fs::status(folder / "Melbrix").permissions() & fs::perms::owner_exec,
              fs::perms::owner_exec);
    EXPECT_FALSE(fs::exists(out_ / "where"));  // not run

    // A second extract finds the files there and leaves them as they are.
    testsupport::writeFileBytes(folder / "a.mp3", {1, 2, 3});
    // With the player gone, the second extract has one file it could write. That it stays missing
    // shows that a clash stops the whole extract.
    fs::remove(folder / "Melbrix");
    EXPECT_EQ(run(album_, {"--extract", folder.string()}).exitCode, 1);
    EXPECT_EQ(testsupport::readFileBytes(folder / "a.mp3"), (Bytes{1, 2, 3}));
    EXPECT_FALSE(fs::exists(folder / "Melbrix"));
}

TEST_F(KalpoTest, ExtractMakesMissingFoldersAndFollowsALinkedOneButNoLinkInside) {
    fs::create_directories(dir_ / "real");
    fs::create_directory_symlink(dir_ / "real", dir_ / "linked");
    // Each row lands in a folder no other row fills, because an extract into one that already
    // holds the songs is refused.
    const struct {
        const char* given;
        const char* lands;
    } cases[] = {
        {"new/deeper/extracted", "new/deeper/extracted"},
        {"linked", "real"},
        {"linked/inside/deeper", "real/inside/deeper"},
    };
    for (const auto& row : cases) {
        const auto result = run(album_, {"--extract", (dir_ / row.given).string()});
        ASSERT_EQ(result.exitCode, 0) << row.given << ": " << result.text;
        for (const auto& [name, bytes] : songs_) {
            EXPECT_EQ(testsupport::readFileBytes(dir_ / row.lands / name), bytes) << row.given;
        }
    }
    // Through the linked folder too, a file there is never written over.
    testsupport::writeFileBytes(dir_ / "real" / "a.mp3", {1, 2, 3});
    EXPECT_EQ(run(album_, {"--extract", (dir_ / "linked").string()}).exitCode, 1);
    EXPECT_EQ(testsupport::readFileBytes(dir_ / "real" / "a.mp3"), (Bytes{1, 2, 3}));
    // Nor is a link inside it followed.
    const fs::path elsewhere = dir_ / "elsewhere.mp3";
    testsupport::writeFileBytes(elsewhere, {9});
    fs::create_directories(dir_ / "real" / "trap");
    fs::create_symlink(elsewhere, dir_ / "real" / "trap" / "a.mp3");
    EXPECT_EQ(run(album_, {"--extract", (dir_ / "linked" / "trap").string()}).exitCode, 1);
    EXPECT_EQ(testsupport::readFileBytes(elsewhere), (Bytes{9}));
    // This looks at the link itself, so a link replaced by a plain file would be noticed too.
    EXPECT_TRUE(fs::is_symlink(dir_ / "real" / "trap" / "a.mp3"));
}

TEST_F(KalpoTest, ADamagedAlbumIsNamedAndNothingIsWritten) {
    const Bytes whole = testsupport::readFileBytes(album_);
    const std::size_t end = whole.size();
    // The trailer is the last 18 bytes and opens with the number of records as a little-endian
    // word. A record takes 40 bytes: 32 for the name, then the offset of its data at 32 and the
    // size at 36.
    const std::size_t trailer = end - 18;
    // The description's record is the last before the trailer, the player's before its bytes.
    const std::size_t lastRecord = trailer - 40;
    const auto word = [&](std::size_t at) {
        return static_cast<std::uint32_t>(whole[at] | whole[at + 1] << 8 | whole[at + 2] << 16 |
                                          whole[at + 3] << 24);
    };
    const std::size_t descriptionStart = word(lastRecord + 32);
    // The offset counts from the start of the file. A record follows its own data, so the 40 bytes
    // before the description's data are the player's record.
    const std::size_t playerRecord = descriptionStart - 40;
    const auto setWord = [](Bytes& bytes, std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
        }
    };
    // Clears all 32 bytes first, so a shorter name leaves no tail of the old one. A name longer
    // than 32 would run into the offset; one of exactly 32 leaves no terminating zero.
    const auto setName = [](Bytes& bytes, std::size_t record, std::string_view name) {
        std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(record), 32, 0);
        std::copy(name.begin(), name.end(), bytes.begin() + static_cast<std::ptrdiff_t>(record));
    };
    // Two songs, the player and the description make four files, so a count of 3 is one short. The
    // rows read intact numbers from whole and change the copy they are given.
    std::vector<std::pair<std::string, std::function<void(Bytes&)>>> spoilers = {
        {"marker", [&](Bytes& b) { b[end - 1] = 'Y'; }},
        {"count 0", [&](Bytes& b) { setWord(b, trailer, 0); }},
        {"count 3", [&](Bytes& b) { setWord(b, trailer, 3); }},
        {"count huge", [&](Bytes& b) { setWord(b, trailer, 0xffffffffU); }},
        {"offset", [&](Bytes& b) { setWord(b, lastRecord + 32, word(lastRecord + 32) + 1); }},
        {"size", [&](Bytes& b) { setWord(b, lastRecord + 36, word(lastRecord + 36) - 1); }},
        {"name with a slash", [&](Bytes& b) { setName(b, playerRecord, "../Melbrix"); }},
        {"name ..", [&](Bytes& b) { setName(b, lastRecord, ".."); }},
        {"empty name", [&](Bytes& b) { setName(b, lastRecord, ""); }},
        {"unterminated name", [&](Bytes& b) { setName(b, lastRecord, std::string(32, 'n')); }},
        {"control character", [&](Bytes& b) { setName(b, lastRecord, "a\nb"); }},
        {"two alike", [&](Bytes& b) { setName(b, lastRecord, "Melbrix"); }},
        {"no player", [&](Bytes& b) { setName(b, playerRecord, "Melbrix2"); }},
    };
    // Cut at every boundary of the trailer and the last records.
    for (const std::size_t cut :
         {end - 1, end - 4, trailer, trailer - 1, lastRecord, descriptionStart, playerRecord}) {
        // The cut is captured by value because the loop variable is gone when the function runs.
        // Even the shortest cut keeps the program code at the front, so the file can still start
        // and report the damage.
        spoilers.emplace_back(std::string("cut at ").append(std::to_string(cut)),
                              [cut](Bytes& b) { b.resize(cut); });
    }
    const fs::path damaged = dir_ / "damaged";
    const fs::path folder = dir_ / "never";
    for (const auto& [name, spoil] : spoilers) {
        Bytes bytes = whole;
        spoil(bytes);
        fs::remove(damaged);
        testsupport::writeFileBytes(damaged, bytes);
        fs::permissions(damaged, fs::perms::owner_all);
        // Damage ends with 2 in both modes, while a clash with an existing file ends with 1.
        for (const auto& arguments :
             {std::vector<std::string>{}, std::vector<std::string>{"--extract", folder.string()}}) {
            const auto result = run(damaged, arguments);
            EXPECT_EQ(result.exitCode, 2) << name << ": " << result.text;
            EXPECT_NE(result.text.find("damaged"), std::string::npos) << name;
        }
        // Not even the folder may exist, so the album has to be checked before anything is
        // created.
        EXPECT_FALSE(fs::exists(folder)) << name;
        EXPECT_FALSE(fs::exists(out_ / "where")) << name;
        EXPECT_TRUE(runtimeIsEmpty()) << name;
    }
}

TEST_F(KalpoTest, AKilledAlbumsFolderGoesAtTheNextStartAndNothingElse) {
    const auto [killed, killedFolder] = startWaiting(out_ / "killed");
    // The script replaces itself with sleep, which keeps the pid it wrote, so this number still
    // names the waiting player.
    const std::string killedPlayer = text(out_ / "killed" / "pid");
    ::kill(killed, SIGKILL);
    platform::waitForStatus(killed);
    ::kill(std::stoi(killedPlayer), SIGKILL);  // the script player cannot tell its stub ended
    // Without this, the later check that the folder is gone would prove nothing.
    ASSERT_TRUE(fs::exists(killedFolder / "a.mp3"));

    // What only looks like an abandoned run folder: a link to one, and a folder with no lock
    // (an older stub's, which may still run).
    const fs::path lookalike = dir_ / "lookalike";
    // Lies outside the runtime folder and is reached from there through a link. It holds the lock
    // file and a song, so a sweep that followed the link would delete them.
    fs::create_directories(lookalike);
    fs::create_directories(runtime_ / "album-nolock");
    testsupport::writeFileBytes(lookalike / std::string(album::kRunLockName), {'1'});
    testsupport::writeFileBytes(lookalike / "a.mp3", {1});
    fs::create_directory_symlink(lookalike, runtime_ / "album-linked");
    testsupport::writeFileBytes(runtime_ / "album-nolock" / "a.mp3", {1});

    const auto [live, liveFolder] = startWaiting(out_ / "live");
    // The second album's player already runs here, so the abandoned folder went during that start.
    // The third album then runs to its end beside the second, whose folder is in use and must
    // stay.
    EXPECT_FALSE(fs::exists(killedFolder));
    EXPECT_EQ(run(album_, {}).exitCode, 7);
    EXPECT_TRUE(fs::exists(liveFolder / "a.mp3"));
    EXPECT_TRUE(fs::exists(lookalike / "a.mp3"));
    EXPECT_TRUE(fs::exists(runtime_ / "album-nolock" / "a.mp3"));

    ::kill(live, SIGTERM);
    platform::waitForStatus(live);
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(runtime_)) {
        left.push_back(entry.path().filename().string());
    }
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"album-linked", "album-nolock"}));
}

TEST_F(KalpoTest, AStopWhileUnpackingLeavesNoPartOfTheAlbum) {
    // Writing 128 MiB takes long enough for the test to step in. The small song comes after it, so
    // while a.mp3 is missing the first song is still being written.
    const fs::path big = pack(dir_ / "big", {{"big.wav", Bytes(128U << 20, 7)}, songs_[0]});
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        // Stopped where the first song is being written, which is checked before the signal.
        bool caught = false;
        // Polling can miss the write, so each signal gets up to five tries.
        for (int attempt = 0; attempt < 5 && !caught; ++attempt) {
            fs::remove(out_ / "where");
            const int pid = platform::startRedirected({big, {}, dir_.path()}, {});
            ASSERT_GT(pid, 0);
            fs::path folder;
            waitUntil(
                [&] {
                    std::error_code error;
                    for (const auto& entry : fs::directory_iterator(runtime_, error)) {
                        if (fs::exists(entry.path() / "big.wav", error)) {
                            folder = entry.path();
                            return true;
                        }
                    }
                    // A child that has ended stays a zombie until it is waited for, so its pid
                    // cannot be reused, and seeing it ends the wait early.
                    return stateOf(pid) == 'Z';
                },
                std::chrono::seconds(20));
            ::kill(pid, SIGSTOP);
            // SIGSTOP may take effect after kill returns, so the files are looked at once the
            // process is seen to stand still.
            waitUntil([&] { return stateOf(pid) == 'T' || stateOf(pid) == 'Z'; },
                      std::chrono::seconds(5));
            // The folder was seen, the process is stopped and not ended, and the second song is
            // not begun. While it is stopped, the album cannot change any of this.
            caught = !folder.empty() && stateOf(pid) == 'T' && !fs::exists(folder / "a.mp3");
            ::kill(pid, caught ? signal : SIGKILL);
            ::kill(pid, SIGCONT);
            // The signal stays pending while the process is stopped and is delivered when SIGCONT
            // wakes it; without SIGCONT this wait would not return.
            const int status = platform::waitForStatus(pid);
            if (!caught) {
                // A killed album leaves its folder behind, and the next attempt would take the old
                // big.wav for its own.
                fs::remove_all(runtime_);
                fs::create_directories(runtime_);
                continue;
            }
            ASSERT_TRUE(WIFEXITED(status)) << status;
            EXPECT_EQ(WEXITSTATUS(status), 128 + signal);
            EXPECT_TRUE(runtimeIsEmpty());
            EXPECT_FALSE(fs::exists(out_ / "where"));
        }
        EXPECT_TRUE(caught);
    }
}

TEST_F(KalpoTest, AnAlbumThatFillsThePlaceGoesToTheNext) {
    const Bytes song = randomBytes(1U << 20, 3);
    const fs::path big = pack(dir_ / "big", {{"big.wav", song}, songs_[0]});
    // The tmpfs holds 256 KiB and the first song is 1 MiB, so it cannot fit in the runtime folder.
    // The cache folder lies outside that mount.
    const auto status = runOverTmpfs(big, runtime_, 256U << 10);
    if (!status) {
        GTEST_SKIP() << "this system lets no test mount a tmpfs";
    }
    ASSERT_TRUE(WIFEXITED(*status)) << *status;
    EXPECT_EQ(WEXITSTATUS(*status), 7);
    EXPECT_EQ(fs::path(text(out_ / "where")).parent_path(), dir_ / "cache");
    EXPECT_EQ(testsupport::readFileBytes(out_ / "copy-big.wav"), song);
    // The part that did not fit was gone before the player started.
    EXPECT_EQ(text(out_ / "runtime"), "");
    EXPECT_TRUE(fs::is_empty(dir_ / "cache"));
}

}  // namespace
