/*
 * Runs the real Sonoxa program in child processes and checks that they share one window: a later
 * start hands its files to the copy already running and ends with 0. In the first two tests this
 * process plays the running copy itself, by claiming the instance name for a SkinnedWindow, so it
 * has to keep turning Qt's events for a hand-over to be answered. The third test uses child
 * processes alone. The fixture keeps the pids of its children, so that whatever a test leaves
 * running ends with it.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <QCoreApplication>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/fs/FileContents.h"
#include "platform/ipc/SingleInstance.h"
#include "sonoxa/gui/SkinnedWindow.h"
#include "sonoxa/songs/SongLists.h"
#include "tests/support/ConverterSandbox.h"
#include "tests/support/MediaFixtures.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The converter's program started as the desktop starts it, each start a process of its own.
class SonoxaWindowProgram : public ::testing::Test {
  protected:
    // Children inherit XDG_RUNTIME_DIR through `environ`, so it has to be set before the first
    // start. Mode 0700 is what the desktop's base directory rules ask of such a folder.
    void SetUp() override {
        fs::create_directories(dir_ / "run");
        chmod((dir_ / "run").c_str(), 0700);
        setenv("XDG_RUNTIME_DIR", (dir_ / "run").c_str(), 1);
    }
    // exitCode drops each pid it has reaped from `started_`, so the kill cannot hit a number the
    // system has since given to another process. The waitpid after it leaves no zombie.
    void TearDown() override {
        for (pid_t pid : started_) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }

    // Returns without waiting for the child. Relative file names in `given` are resolved from
    // `folder`, or from this process's own folder when none is named.
    pid_t start(const std::vector<std::string>& given, const fs::path& folder = {}) {
        std::vector<std::string> arguments{(app_ / "Sonoxa").string()};
        arguments.insert(arguments.end(), given.begin(), given.end());
        // These pointers lead into the strings of `arguments`, so that vector must not change
        // before the spawn.
        std::vector<char*> argv;
        for (auto& argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (!folder.empty()) {
            posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
        }
        pid_t pid = 0;
        EXPECT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        started_.push_back(pid);
        return pid;
    }
    // The exit code, or -1 while the process still runs after `wait`; Qt's events turn
    // meanwhile, so a window of this process can answer.
    int exitCode(pid_t pid, std::chrono::milliseconds wait) {
        const auto deadline = std::chrono::steady_clock::now() + wait;
        while (true) {
            int status = 0;
            // An end by a signal gives 128 plus its number, so SIGKILL (9) gives 137. With a wait
            // of 0ms the process is looked at once.
            if (waitpid(pid, &status, WNOHANG) == pid) {
                std::erase(started_, pid);
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            if (std::chrono::steady_clock::now() >= deadline) {
                return -1;
            }
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(10ms);
        }
    }
    // The window of this process as the running copy later starts hand their files to.
    static std::unique_ptr<platform::SingleInstance> runningCopy(
        sonoxa::gui::SkinnedWindow& window) {
        // The handler holds a reference to the window, so the window has to outlive the returned
        // instance; the tests declare it first, which destroys it last.
        return platform::SingleInstance::claim(
            QStringLiteral("Sonoxa_Wnd"),
            [&window](const platform::CopyData& message) { window.logic().OnCopyData(message); });
    }

    testsupport::ConverterSandbox dir_;
    // Refers into `dir_`, which therefore has to stay declared before it.
    const fs::path& app_ = dir_.app();
    std::vector<pid_t> started_;
};

TEST_F(SonoxaWindowProgram, ALaterStartHandsItsFilesToTheRunningWindowByFolderAndEnds) {
    sonoxa::gui::SkinnedWindow window(dir_.folders(), {});
    window.create({});
    const auto instance = runningCopy(window);
    ASSERT_NE(instance, nullptr);
    const fs::path songs = dir_ / "songs";
    const std::string x = dir_.makeWav("a/x.wav", 400);
    const std::string y = dir_.makeWav("b b/y.wav", 400);
    const std::string z = dir_.makeWav("a/z.wav", 400);

    const pid_t later = start({"a/x.wav", "b b/y.wav", "a/../a/z.wav"}, songs);
    EXPECT_EQ(exitCode(later, 20s), 0);
    const auto& list = window.logic().lists().songList();
    // The later process may be gone before this one has put every file into its list, so events
    // turn for up to five seconds more.
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (list.rowCount() < 3 && std::chrono::steady_clock::now() < deadline) {
        QCoreApplication::processEvents();
    }
    ASSERT_EQ(list.rowCount(), 3);
    // The files were given as x, y, z, but z shares folder "a" with x and so comes before y. Its
    // path is also listed without the "a/.." detour it was given with.
    EXPECT_EQ(list.songPath(0), x);
    EXPECT_EQ(list.songPath(1), z);
    EXPECT_EQ(list.songPath(2), y);
    // Without files a later start changes nothing.
    EXPECT_EQ(exitCode(start({}), 20s), 0);
    EXPECT_EQ(list.rowCount(), 3);
}

TEST_F(SonoxaWindowProgram, ASongListOpenedFromTheFileManagerLoadsIntoTheRunningWindow) {
    sonoxa::gui::SkinnedWindow window(dir_.folders(), {});
    window.create({});
    const auto instance = runningCopy(window);
    ASSERT_NE(instance, nullptr);
    const std::string song = dir_.makeWav("x.wav", 400);
    fs::create_directories(dir_ / "lists");
    // The title differs from the file's name, so finding it in the row shows that the list's own
    // text was used.
    std::ofstream(dir_ / "lists" / "My List.ACU")
        << "!ACU\r\n[Song0]\r\nNAME=" << song << "\r\nTITLE=Listed\r\n";

    // The desktop runs the entry's command with the file's path.
    const pid_t later = start({"My List.ACU"}, dir_ / "lists");
    EXPECT_EQ(exitCode(later, 20s), 0);
    const auto& list = window.logic().lists().songList();
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (list.rowCount() < 1 && std::chrono::steady_clock::now() < deadline) {
        QCoreApplication::processEvents();
    }
    ASSERT_EQ(list.rowCount(), 1);
    EXPECT_EQ(list.text(0, sonoxa::songcol::kTitle), "Listed");
    // Every start registers the type for this program.
    const std::string text =
        platform::readFileContents(dir_.home() / ".local/share/applications/sonoxa.desktop")
            .value_or(std::string());
    // %F is the desktop entry code for a list of files. A missing entry reads as empty text and
    // fails here.
    EXPECT_NE(text.find("Exec=\"" + (app_ / "Sonoxa").string() + "\" %F"), std::string::npos)
        << text;
}

TEST_F(SonoxaWindowProgram, TenStartsAtOnceGiveOneWindowAndAKilledOneBlocksNoStart) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::vector<pid_t> starts;
    for (int i = 0; i < 10; ++i) {
        starts.push_back(start({}));
    }
    // All but one end, each with 0.
    std::vector<pid_t> running = starts;
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (running.size() > 1 && std::chrono::steady_clock::now() < deadline) {
        // Goes over a copy, because pids are erased from `running` inside the loop.
        for (pid_t pid : std::vector<pid_t>(running)) {
            const int code = exitCode(pid, 0ms);
            if (code != -1) {
                EXPECT_EQ(code, 0);
                std::erase(running, pid);
            }
        }
        std::this_thread::sleep_for(20ms);
    }
    ASSERT_EQ(running.size(), 1u);
    // The window holds on; a kill leaves its lock and socket behind.
    EXPECT_EQ(exitCode(running[0], 1s), -1);
    kill(running[0], SIGKILL);
    EXPECT_EQ(exitCode(running[0], 10s), 128 + SIGKILL);
    const pid_t next = start({});
    // Here -1 is the wanted answer: the new process still runs after four seconds, so it took the
    // place of the killed one. TearDown ends it.
    EXPECT_EQ(exitCode(next, 4s), -1) << "the start after the kill did not keep its window";
}

}  // namespace
