/*
 * Packs songs into an album program and runs it as a separate process to check what it plays,
 * prints and leaves behind. song() puts a WAV in the temporary folder, pack() builds the album
 * from such files, and playAlbum() runs it in a cleared environment with a null output that
 * records its sound in heard_. That capture is compared with what the ffmpeg tool decodes from the
 * same songs. Tests that have to signal a running album start it themselves and watch the size of
 * the capture or the entries in /proc.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/fs/FileContents.h"
#include "platform/fs/FileDescriptor.h"
#include "platform/process/Process.h"
#include "sonoxa/convert/AlbumJobs.h"
#include "sonoxa/convert/AlbumPacker.h"
#include "sonoxa/convert/JobPreparation.h"
#include "sonoxa/songs/ListColumns.h"
#include "sonoxa/songs/SongRows.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/SoundComparison.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestMedia.h"
#include "tests/support/TestMediaTable.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Albums packed as the converter packs a batch, with the staged stub and player, run headless.
class AlbumPlayTest : public ::testing::Test {
  protected:
    // A WAV song of `seconds` under `name` in the songs folder.
    fs::path song(const std::string& name, double seconds) {
        return testsupport::copyOfTestMedia(testsupport::albumSongWav(seconds), dir_ / "songs",
                                            name);
    }

    // Packs the songs as a WAV batch's album.
    fs::path pack(const std::vector<fs::path>& songs) {
        sonoxa::SongRows rows(sonoxa::ListKind::Song);
        sonoxa::PreparedBatch batch;
        batch.target = sonoxa::TargetType::Wav;
        for (const auto& file : songs) {
            const int row = rows.appendRow();
            // The folder and the file name go in separate columns, the folder with a trailing
            // slash, so /tmp/x/songs/a.wav becomes /tmp/x/songs/ and a.wav.
            rows.setText(row, sonoxa::songcol::kPath, file.parent_path().string() + "/");
            rows.setText(row, sonoxa::songcol::kName, file.filename().string());
            // The songs are already WAV, so each stands as its own converted file and no
            // conversion is run.
            batch.targetPaths.push_back(file.string());
        }
        const fs::path album = dir_ / "received" / "album";
        fs::create_directories(album.parent_path());
        const auto job =
            sonoxa::makeAlbumJob(rows, batch, testsupport::appFolder() / "Dav2idi", album);
        const std::atomic<bool> stop{false};
        const auto outcome = sonoxa::packAlbum(job, stop);
        EXPECT_EQ(outcome.result, sonoxa::AlbumOutcome::Result::Built) << outcome.detail;
        return album;
    }

    // Runs the album to its end with nothing of ours on the environment (no display either)
    // but a home and the null output, which keeps what it plays in `heard_`.
    platform::ProcessOutput playAlbum(const fs::path& album, const std::vector<std::string>& with) {
        fs::create_directories(home_);
        // env -i starts from an empty environment, so only the variables listed here are handed to
        // the album. What stands after the album's path, such as --once, goes to the album and not
        // to env.
        std::vector<std::string> arguments = {
            "-i", std::string("HOME=").append(home_.string()), "QAJ_AUDIO=null",
            std::string("QAJ_AUDIO_CAPTURE=").append(heard_.string()), album.string()};
        arguments.insert(arguments.end(), with.begin(), with.end());
        return platform::runCapturingOutput({"/usr/bin/env", arguments, album.parent_path()});
    }

    // The sound the ffmpeg tool decodes from the songs, one after the other.
    Bytes decoded(const std::vector<fs::path>& songs) {
        Bytes all;
        const fs::path pcm = dir_ / "decoded.pcm";
        for (const auto& file : songs) {
            // -y overwrites the one PCM file on each turn, so it is read into memory before the
            // next song is decoded. The output is raw 16-bit little-endian samples with no header,
            // so the pieces can simply be joined.
            EXPECT_TRUE(
                testsupport::runFfmpeg({"-y", "-i", file.string(), "-f", "s16le", pcm.string()}));
            const Bytes sound = testsupport::readFileBytes(pcm);
            all.insert(all.end(), sound.begin(), sound.end());
        }
        return all;
    }

    testsupport::TempDir dir_;
    fs::path home_ = dir_ / "home";
    fs::path heard_ = dir_ / "heard.pcm";
};

TEST_F(AlbumPlayTest, SongsNamedWithControlCharactersAndBlanksArePackedAndPlayed) {
    const std::vector<fs::path> songs = {song("tab\there.wav", 0.4),
                                         song(" leading blank.wav", 0.3),
                                         song("line\nbreak.wav", 0.2), song("trailing .wav ", 0.3)};
    const fs::path album = pack(songs);
    const auto played = playAlbum(album, {"--once"});
    EXPECT_EQ(played.exitCode, 0) << played.text;
    EXPECT_EQ(
        testsupport::samplesApartBeyondOneStep(testsupport::readFileBytes(heard_), decoded(songs)),
        0);
    // The run folder went with the player.
    EXPECT_TRUE(fs::is_empty(home_ / ".cache"));
}

TEST_F(AlbumPlayTest, WithoutADisplayItPlaysWithoutAWindowAndSaysSo) {
    const fs::path good = song("good.wav", 0.3);
    const fs::path broken = dir_ / "songs" / "broken.wav";
    testsupport::writeFileBytes(broken, Bytes(3000, 0x5a));
    const fs::path album = pack({good, broken});
    // A song passed over fails --once alone, as it leaves a window's run alone.
    const struct {
        // The album holds one good and one broken song. Run plainly it exits with 0 and mentions
        // the missing display, while with --once it exits with 1 for the skipped song and does not
        // mention the display.
        std::vector<std::string> arguments;
        int exitCode;
        bool saysNoDisplay;
    } cases[] = {{{}, 0, true}, {{"--once"}, 1, false}};
    for (const auto& row : cases) {
        // A capture left from the run before could pass for this run's sound.
        fs::remove(heard_);
        const auto played = playAlbum(album, row.arguments);
        EXPECT_EQ(played.exitCode, row.exitCode) << played.text;
        EXPECT_EQ(played.text.find("no display") != std::string::npos, row.saysNoDisplay)
            << played.text;
        EXPECT_EQ(testsupport::samplesApartBeyondOneStep(testsupport::readFileBytes(heard_),
                                                         decoded({good})),
                  0);
    }
}

TEST_F(AlbumPlayTest, HelpSaysHowToRunItAndPlaysNothing) {
    const fs::path album = pack({song("song.wav", 0.2)});
    const auto help = playAlbum(album, {"--help"});
    EXPECT_EQ(help.exitCode, 0) << help.text;
    for (const char* part : {"usage: album", "--once", "--extract FOLDER"}) {
        EXPECT_NE(help.text.find(part), std::string::npos) << part << "\n" << help.text;
    }
    EXPECT_FALSE(fs::exists(heard_));
}

// The pids whose parent is `parent`.
std::vector<pid_t> childrenOf(pid_t parent) {
    std::vector<pid_t> children;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc", error)) {
        // An entry that has no stat file, or whose process has just ended, gives an empty line and
        // is skipped below.
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        std::getline(stat, line);
        // The command name stands in parentheses and may itself hold spaces or parentheses, so the
        // fields are counted from the last closing one. In "7 (a) b) S 3" the text two places
        // after it starts at S, and 3 is the parent.
        const auto close = line.rfind(')');
        if (close == std::string::npos) {
            continue;
        }
        std::istringstream fields(line.substr(close + 2));
        char state = 0;
        pid_t ppid = 0;
        fields >> state >> ppid;
        if (ppid == parent) {
            children.push_back(std::stoi(entry.path().filename().string()));
        }
    }
    return children;
}

// Gone, or a zombie nobody has reaped yet.
bool ended(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const auto close = line.rfind(')');
    return close == std::string::npos || line.substr(close + 2, 1) == "Z";
}

// Polls every 5 ms and tests the condition before the limit, so it is tested at least once and a
// condition already met returns at once.
bool waitUntil(const std::function<bool()>& condition, std::chrono::seconds limit) {
    const auto start = std::chrono::steady_clock::now();
    while (!condition()) {
        if (std::chrono::steady_clock::now() - start > limit) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

TEST_F(AlbumPlayTest, InAWindowWithoutASessionBusItPlaysAndSaysNothingOfIt) {
    const std::vector<fs::path> songs = {song("first.wav", 0.4), song("second.wav", 0.3)};
    const fs::path album = pack(songs);
    fs::create_directories(home_);
    const fs::path errors = dir_ / "errors.txt";
    const platform::UniqueFd errorFile(
        ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    ASSERT_TRUE(errorFile);
    // env replaces itself with the album, so the pid returned here is the album's own and can be
    // signalled. The bus address points at a socket that the test does not create.
    const int stub = platform::startRedirected(
        {"/usr/bin/env",
         {"-i", std::string("HOME=").append(home_.string()), "QAJ_AUDIO=null",
          std::string("QAJ_AUDIO_CAPTURE=").append(heard_.string()), "QT_QPA_PLATFORM=offscreen",
          std::string("DBUS_SESSION_BUS_ADDRESS=unix:path=").append((dir_ / "no-bus").string()),
          album.string()},
         album.parent_path()},
        {.error = errorFile.get()});
    ASSERT_GT(stub, 0);
    const Bytes whole = decoded(songs);
    std::error_code error;
    // file_size returns the largest value on an error, which would pass the comparison while the
    // capture does not exist yet, so the error is tested as well.
    EXPECT_TRUE(waitUntil([&] { return fs::file_size(heard_, error) >= whole.size() && !error; },
                          std::chrono::seconds(20)));
    ::kill(stub, SIGTERM);
    platform::waitForStatus(stub);
    EXPECT_EQ(testsupport::samplesApartBeyondOneStep(testsupport::readFileBytes(heard_), whole), 0);
    const std::string said = platform::readFileContents(errors).value_or("");
    EXPECT_EQ(said.find("Bus"), std::string::npos) << said;
    EXPECT_EQ(said.find("bus"), std::string::npos) << said;
}

TEST_F(AlbumPlayTest, ThePlayerEndsWithItsStub) {
    const fs::path album = pack({song("long.wav", 30)});
    fs::create_directories(home_);
    const int stub = platform::startRedirected(
        {"/usr/bin/env",
         {"-i", std::string("HOME=").append(home_.string()), "QAJ_AUDIO=null",
          std::string("QAJ_AUDIO_CAPTURE=").append(heard_.string()), album.string(), "--once"},
         album.parent_path()},
        {});
    ASSERT_GT(stub, 0);
    std::error_code error;
    // Sound in the capture shows that the player is up, so the child looked up next is there to be
    // found.
    ASSERT_TRUE(waitUntil([&] { return fs::file_size(heard_, error) > 0 && !error; },
                          std::chrono::seconds(20)));
    const std::vector<pid_t> players = childrenOf(stub);
    ASSERT_EQ(players.size(), 1U);
    ::kill(stub, SIGKILL);
    // SIGKILL cannot be caught, so the stub gets no chance to stop its player, which has to end
    // without being told by it.
    platform::waitForStatus(stub);
    EXPECT_TRUE(waitUntil([&] { return ended(players.front()); }, std::chrono::seconds(10)));

    // Nor does a player play whose stub ended before it could ask to end with it.
    const fs::path unpacked = dir_ / "unpacked";
    ASSERT_EQ(platform::runCapturingOutput({album, {"--extract", unpacked.string()}, {}}).exitCode,
              0);
    const fs::path heardAlone = dir_ / "alone.pcm";
    // The extracted player is told that its stub is pid 1, which is not the process that starts it
    // here. It has to exit with 1 without creating the capture file.
    const auto alone = platform::runCapturingOutput(
        {"/usr/bin/env",
         {"-i", "QAJ_AUDIO=null", std::string("QAJ_AUDIO_CAPTURE=").append(heardAlone.string()),
          "MELBRIX_STUB_PID=1", (unpacked / "Melbrix").string(), "--once"},
         unpacked});
    EXPECT_EQ(alone.exitCode, 1) << alone.text;
    EXPECT_FALSE(fs::exists(heardAlone));
}

}  // namespace
