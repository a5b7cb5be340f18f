// Every program that writes the user's files, killed with SIGKILL at random moments: each file
// it writes is afterwards the old one or a whole new one, nothing of ours runs on a second
// later, and the next normal run leaves every file whole and no temporary or scratch behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/fs/FileContents.h"
#include "platform/fs/FileDescriptor.h"
#include "platform/fs/StaleTemporaries.h"
#include "platform/process/ChildProcesses.h"
#include "platform/process/Process.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestMedia.h"
#include "tests/support/TestMediaTable.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* kRunMarker = "QAJ_KILL_TEST_RUN";
// No program under test writes this text, so a file that holds it has surely not been replaced
// since the test put it there.
const std::string kOld = "old bytes a kill must not lose\n";

// Whether a live program of ours (from `app`) carries this run's marker in its environment:
// everything a run starts inherits it. The desktop's tools it starts are not ours.
bool markedProcessRuns(const std::string& marker, const fs::path& app) {
    // Entries in environ end with a zero byte. With that byte in the search, the marker of kill 1
    // does not match one of kill 10.
    const std::string variable = std::string(kRunMarker) + "=" + marker + '\0';
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc", error)) {
        // Entries of /proc that are not processes have no environ, other users' cannot be read,
        // and a process may end during the walk. Those are passed over.
        const auto environment = platform::readFileContents(entry.path() / "environ");
        if (!environment || environment->find(variable) == std::string::npos) {
            continue;
        }
        std::error_code unreadable;
        // On failure the path is empty, which does not begin with the folder of `app`, so the
        // entry is not counted.
        const auto program = fs::read_symlink(entry.path() / "exe", unreadable).string();
        const int pid = std::atoi(entry.path().filename().c_str());
        if (program.starts_with(app.string()) && platform::processRunning(pid)) {
            return true;
        }
    }
    return false;
}

// Leftovers of an unfinished publication or run: ".name.PID-N.part", scratch and run folders.
std::vector<std::string> leftoversIn(const fs::path& folder) {
    std::vector<std::string> found;
    std::error_code error;
    // With the error code, a folder that cannot be opened gives an empty list and no exception.
    for (const auto& entry : fs::recursive_directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        // The dash matters: the batch's finished output is called "album" and must not be taken
        // for a scratch folder.
        if (platform::creatorOfTemporary(name) || name.starts_with("qaj-make-clip-") ||
            name.starts_with("album-")) {
            found.push_back(entry.path().string());
        }
    }
    return found;
}

// A file's bytes, but for the seconds a report measured, which differ from run to run.
std::optional<std::string> contentsOf(const fs::path& file) {
    std::error_code error;
    if (!fs::exists(fs::symlink_status(file, error))) {
        return std::nullopt;
    }
    const auto text = platform::readFileContents(file);
    if (!text) {
        return text;
    }
    const std::string_view timing = "\"seconds\": ";
    std::string kept;
    std::size_t from = 0;
    for (auto at = text->find(timing); at != std::string::npos; at = text->find(timing, from)) {
        // Keeps the text up to and including the key and drops only the number after it:
        // "seconds": 3.125, becomes "seconds": , in what is compared.
        kept.append(*text, from, at + timing.size() - from);
        // When the digits run to the end of the text, the search gives npos. It is held to the
        // text's size, because append throws for a start beyond the end.
        from = std::min(text->find_first_not_of("0123456789.", at + timing.size()), text->size());
    }
    kept.append(*text, from);
    return kept;
}

// A program writing files: how it is started, which files it writes, and for a run that does
// not end by itself the file it makes once it has written them all.
struct Writer {
    std::string name;
    // The program first, then its arguments. It must not be empty, since start takes the first
    // element unchecked.
    std::vector<std::string> command;
    std::vector<fs::path> outputs;
    // When empty, the program must end by itself with status 0. When set, the run is ended with
    // SIGTERM once this file is there.
    std::optional<fs::path> readyFile;
};

// Gives each test its own home, settings, runtime and temporary folders and its own copy of the
// programs. A test describes a program as a Writer and hands it to killAtRandomMoments, which does
// the whole sequence of clean run, kills and next run.
class KilledWriters : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* folder : {"in", "out", "tmp", "config", "data", "runtime", "home"}) {
            fs::create_directories(dir_ / folder);
        }
        // The XDG rules ask for a runtime folder that only its owner can enter, mode 0700.
        fs::permissions(dir_ / "runtime", fs::perms::owner_all);
        for (const auto& [name, folder] :
             std::map<std::string, std::string>{{"TMPDIR", "tmp"},
                                                {"XDG_CONFIG_HOME", "config"},
                                                {"XDG_DATA_HOME", "data"},
                                                {"XDG_RUNTIME_DIR", "runtime"},
                                                {"XDG_CACHE_HOME", "home/.cache"},
                                                {"QAJ_WORKDIR", "home/QAJ"},
                                                {"HOME", "home"}}) {
            const char* value = std::getenv(name.c_str());
            // An unset variable is kept as nullopt, apart from one set to an empty string, so that
            // TearDown can remove the first and restore the second.
            saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
            setenv(name.c_str(), (dir_ / folder).c_str(), 1);
        }
        setenv("QAJ_AUDIO", "null", 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        // A private copy also lets markedProcessRuns tell our programs by their path.
        app_ = testsupport::copyOfAppFolder("", dir_ / "app");
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
        }
        unsetenv("QAJ_AUDIO");
    }

    pid_t start(const Writer& writer, const std::string& marker) {
        // Set in the test's own environment only around the start: the child inherits it, and
        // programs started later do not carry a marker that is not theirs.
        setenv(kRunMarker, marker.c_str(), 1);
        const platform::UniqueFd quiet(::open("/dev/null", O_WRONLY | O_CLOEXEC));
        const std::vector<std::string> arguments(writer.command.begin() + 1, writer.command.end());
        const int pid = platform::startRedirected({writer.command.front(), arguments, {}},
                                                  {-1, quiet.get(), quiet.get()});
        EXPECT_GT(pid, 0);
        unsetenv(kRunMarker);
        return pid;
    }

    // A whole run: ends by itself with 0, or is ended once it has written everything.
    std::chrono::milliseconds runWhole(const Writer& writer, const std::string& marker) {
        if (writer.readyFile) {
            // A file left by an earlier run would end the wait below at once, before this run had
            // written its outputs.
            fs::remove(*writer.readyFile);
        }
        const auto began = std::chrono::steady_clock::now();
        const pid_t pid = start(writer, marker);
        int status = 0;
        if (writer.readyFile) {
            const auto deadline = began + 60s;
            while (!fs::exists(*writer.readyFile) && std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(10ms);
            }
            EXPECT_TRUE(fs::exists(*writer.readyFile)) << writer.name << " never got ready";
            // Such a program does not stop by itself. Its exit status is not checked, as it was
            // asked to end.
            kill(pid, SIGTERM);
            waitpid(pid, &status, 0);
        } else {
            waitpid(pid, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << writer.name;
        }
        return std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - began);
    }

    // `whole` must have an entry for each of the writer's outputs, as at() throws for a missing
    // one. A lost file ends this check, while a file with wrong contents is reported and the next
    // one is still looked at.
    void expectOldOrWhole(const Writer& writer, const std::map<fs::path, std::string>& whole,
                          const std::string& when) {
        for (const auto& output : writer.outputs) {
            const auto now = contentsOf(output);
            ASSERT_TRUE(now.has_value()) << when << ": " << output << " was lost";
            EXPECT_TRUE(*now == kOld || *now == whole.at(output))
                << when << ": " << output << " is neither the old file nor a whole new one";
        }
    }

    // Outputs must be the same in each run, apart from the seconds contentsOf drops, because they
    // are compared byte for byte with those of the clean run.
    void killAtRandomMoments(const Writer& writer) {
        SCOPED_TRACE(writer.name);
        // A clean run tells what whole outputs are and how long a run takes.
        const auto took = runWhole(writer, "clean");
        std::map<fs::path, std::string> whole;
        for (const auto& output : writer.outputs) {
            const auto text = contentsOf(output);
            ASSERT_TRUE(text.has_value()) << output << " was not written";
            whole[output] = *text;
            fs::create_directories(output.parent_path());
            // Done once, before the first kill. Later kills start from what the earlier ones left,
            // be it old files, whole new ones or temporaries.
            std::ofstream(output, std::ios::binary | std::ios::trunc) << kOld;
        }

        const unsigned seed = std::random_device()();
        // The seed differs from run to run, so a failure prints it; with the same seed the same
        // delays are drawn again.
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        // From 0 ms up to the length of the clean run, so a kill can strike before the first write
        // as well as close to the end.
        std::uniform_int_distribution<long> moment(0, took.count());
        // The counter hides the system call of the same name in this loop, hence the leading
        // colons on the call.
        for (int kill = 0; kill < kKills; ++kill) {
            const std::string marker = writer.name + "-kill-" + std::to_string(kill);
            const pid_t pid = start(writer, marker);
            std::this_thread::sleep_for(std::chrono::milliseconds(moment(random)));
            ::kill(pid, SIGKILL);
            // Until it is waited for, a program that ended before the kill keeps its process
            // number, so the signal cannot hit a stranger. The status is not asked for, as both
            // endings are fine here.
            ASSERT_EQ(waitpid(pid, nullptr, 0), pid);
            // Helpers the program had started get up to a second to notice that it is gone. The
            // marker is new for each kill, so a survivor is charged to the right one.
            const auto deadline = std::chrono::steady_clock::now() + 1s;
            while (markedProcessRuns(marker, app_) && std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(20ms);
            }
            EXPECT_FALSE(markedProcessRuns(marker, app_))
                << "a process of ours outlived kill " << kill;
            expectOldOrWhole(writer, whole, "after kill " + std::to_string(kill));
        }

        // An ordinary run over whatever the six kills left. It must bring all outputs to their
        // whole state and clear the leftovers.
        runWhole(writer, "next");
        for (const auto& output : writer.outputs) {
            EXPECT_EQ(contentsOf(output), whole[output]) << output;
        }
        // "in" is searched too, because the encoder writes its output beside its source.
        for (const char* folder : {"out", "tmp", "runtime", "config", "data", "home", "in"}) {
            EXPECT_EQ(leftoversIn(dir_ / folder), std::vector<std::string>{}) << folder;
        }
    }

    fs::path tone(const std::string& name, int seconds) {
        return testsupport::copyOfTestMedia(testsupport::stereoToneWav(seconds), dir_ / "in", name);
    }
    // A minute of a busy picture with a tone.
    fs::path video() {
        return testsupport::copyOfTestMedia("testsrc-sine500-60s.mpg", dir_ / "in", "video.mpg");
    }

    static constexpr int kKills = 6;
    testsupport::TempDir dir_;
    fs::path app_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Two jobs at once, with an album and a report on top, so a kill can fall while several files are
// under way. The report carries measured seconds, which contentsOf leaves out of the comparison.
TEST_F(KilledWriters, TheConvertersBatchWithItsAlbumAndReport) {
    const auto a = tone("a.wav", 20);
    const auto b = tone("b.wav", 20);
    const fs::path out = dir_ / "out";
    killAtRandomMoments({"batch",
                         {(app_ / "Dav2idi" / "Sonoxa").string(), "--convert", "mp3", "--jobs", "2",
                          "--out", out.string(), "--album", (out / "album").string(), "--report",
                          (out / "report.json").string(), a.string(), b.string()},
                         {out / "a.mp3", out / "b.mp3", out / "album", out / "report.json"},
                         std::nullopt});
}

// The order matters: the inspector reads the clip, which the first part leaves whole after its
// last run.
TEST_F(KilledWriters, TheClipMakerTheInspectorAndTheEncoder) {
    const auto film = video();
    const fs::path out = dir_ / "out";
    const std::string qajtools = (app_ / "QAJTools").string();
    killAtRandomMoments({"clip",
                         {qajtools, "--make-clip", film.string(), "-o", (out / "c.QAJ").string()},
                         {out / "c.QAJ"},
                         std::nullopt});
    killAtRandomMoments({"inspect",
                         {qajtools, "--inspect", (out / "c.QAJ").string(), "--sheet",
                          (out / "sheet.png").string(), "--mp3", (out / "sound.mp3").string()},
                         {out / "sheet.png", out / "sound.mp3"},
                         std::nullopt});
    const auto wav = tone("long.wav", 120);
    // The encoder is given only its source, and the output appears beside it under the same name
    // with .mp3.
    killAtRandomMoments({"encoder",
                         {(app_ / "wav2mp3" / "Tools2").string(), wav.string()},
                         {dir_ / "in" / "long.mp3"},
                         std::nullopt});
}

// The window registers the song-list type with the desktop at every start; its socket for later
// starts comes after that.
TEST_F(KilledWriters, TheWindowsStartUpRegistration) {
    const fs::path mimeApps = dir_ / "config" / "mimeapps.list";
    const std::string usersOwn = "[Default Applications]\ntext/plain=editor.desktop\n";
    // The stream is a temporary, so the file is written and closed before the first program
    // starts.
    std::ofstream(mimeApps) << usersOwn;
    // Without arguments the program stays open, so its socket serves as the ready file: once it
    // exists, the registration has been written.
    killAtRandomMoments({"registration",
                         {(app_ / "Dav2idi" / "Sonoxa").string()},
                         {dir_ / "data" / "mime" / "packages" / "sonoxa-acu.xml",
                          dir_ / "data" / "applications" / "sonoxa.desktop"},
                         dir_ / "runtime" / "Sonoxa_Wnd"});
    // The next start mended what the kills left: the desktop knows the type and the entry.
    const std::string type = "application/x-acu-filelist";
    // A missing file becomes an empty text, so the check fails with a message and does not throw.
    EXPECT_NE(contentsOf(dir_ / "data" / "mime" / "types").value_or("").find(type),
              std::string::npos);
    EXPECT_NE(contentsOf(dir_ / "data" / "applications" / "mimeinfo.cache")
                  .value_or("")
                  .find("sonoxa.desktop"),
              std::string::npos);
    // The program was started eight times: one clean run, six kills and the next run. The user's
    // own line must still be there and the new one added exactly once.
    EXPECT_EQ(contentsOf(mimeApps), usersOwn + type + "=sonoxa.desktop\n");
}

}  // namespace
