#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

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
if [ -n "$ALBUM_TEST_WAIT" ]; then echo > "$out/ready"; exec sleep 30; fi
exit 7
)";

Bytes randomBytes(std::size_t size, unsigned seed) {
    Bytes bytes(size);
    for (auto& b : bytes) {
        seed = seed * 1103515245U + 12345U;
        b = static_cast<std::uint8_t>(seed >> 16);
    }
    return bytes;
}

class KalpoTest : public ::testing::Test {
  protected:
    KalpoTest() {
        fs::create_directories(out_);
        fs::create_directories(runtime_);
        ::setenv("ALBUM_TEST_OUT", out_.c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
        songs_ = {{"a.mp3", randomBytes(70000, 1)}, {"一二三.dac", randomBytes(1000, 2)}};
        sonoxa::AlbumJob job;
        job.stub = testsupport::appFolder() / "Dav2idi" / "Kalpo";
        job.output = dir_ / "album";
        std::vector<sonoxa::AlbumSong> described;
        for (std::size_t i = 0; i < songs_.size(); ++i) {
            const fs::path song = dir_ / "songs" / songs_[i].first;
            fs::create_directories(song.parent_path());
            testsupport::writeFileBytes(song, songs_[i].second);
            job.songs.push_back({songs_[i].first, song});
            described.push_back({static_cast<int>(i), songs_[i].first});
        }
        testsupport::writeFileBytes(
            dir_ / "Melbrix", Bytes(kPlayerScript, kPlayerScript + std::strlen(kPlayerScript)));
        job.playerFiles = {{"Melbrix", dir_ / "Melbrix"}};
        job.description = sonoxa::AlbumDescription("mp3", 2, described);
        const std::atomic<bool> stop{false};
        const auto outcome = sonoxa::PackAlbum(job, stop);
        EXPECT_EQ(outcome.result, sonoxa::AlbumOutcome::Result::Built) << outcome.detail;
        album_ = job.output;
    }
    ~KalpoTest() override { ::unsetenv("ALBUM_TEST_WAIT"); }

    platform::ProcessOutput run(const fs::path& program, std::vector<std::string> arguments) {
        return platform::runCapturingOutput({program, std::move(arguments), dir_.path()});
    }

    bool runtimeIsEmpty() const { return fs::is_empty(runtime_); }

    testsupport::TempDir dir_;
    fs::path out_ = dir_ / "out";
    fs::path runtime_ = dir_ / "runtime";
    std::vector<std::pair<std::string, Bytes>> songs_;
    fs::path album_;
};

TEST_F(KalpoTest, RunsThePlayerInAFolderOfItsOwnAndLeavesNothing) {
    const auto result = run(album_, {"--once", "x y"});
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
    const auto start = std::chrono::steady_clock::now();
    while (!fs::exists(out_ / "ready") &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(fs::exists(out_ / "ready"));
    ::kill(pid, SIGTERM);
    const int status = platform::waitForStatus(pid);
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
    fs::remove(folder / "Melbrix");
    EXPECT_EQ(run(album_, {"--extract", folder.string()}).exitCode, 1);
    EXPECT_EQ(testsupport::readFileBytes(folder / "a.mp3"), (Bytes{1, 2, 3}));
    EXPECT_FALSE(fs::exists(folder / "Melbrix"));
}

TEST_F(KalpoTest, ADamagedAlbumIsNamedAndNothingIsWritten) {
    const Bytes whole = testsupport::readFileBytes(album_);
    const std::size_t end = whole.size();
    const std::size_t trailer = end - 18;
    // The description's record is the last before the trailer, the player's before its bytes.
    const std::size_t lastRecord = trailer - 40;
    const auto word = [&](std::size_t at) {
        return static_cast<std::uint32_t>(whole[at] | whole[at + 1] << 8 | whole[at + 2] << 16 |
                                          whole[at + 3] << 24);
    };
    const std::size_t descriptionStart = word(lastRecord + 32);
    const std::size_t playerRecord = descriptionStart - 40;
    const auto setWord = [](Bytes& bytes, std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
        }
    };
    const auto setName = [](Bytes& bytes, std::size_t record, std::string_view name) {
        std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(record), 32, 0);
        std::copy(name.begin(), name.end(), bytes.begin() + static_cast<std::ptrdiff_t>(record));
    };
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
        for (const auto& arguments :
             {std::vector<std::string>{}, std::vector<std::string>{"--extract", folder.string()}}) {
            const auto result = run(damaged, arguments);
            EXPECT_EQ(result.exitCode, 2) << name << ": " << result.text;
            EXPECT_NE(result.text.find("damaged"), std::string::npos) << name;
        }
        EXPECT_FALSE(fs::exists(folder)) << name;
        EXPECT_FALSE(fs::exists(out_ / "where")) << name;
        EXPECT_TRUE(runtimeIsEmpty()) << name;
    }
}

}  // namespace
