/*
 * Checks the window on Qt's Wayland platform: the input region it sends to the compositor, and the
 * hand-over of files from a later start of the program. The first test rereads the client's
 * protocol log, at the path in QAJ_WAYLAND_LOG, until the last region equals the skin's. The
 * second claims the instance name in this process, spawns the program from the sandbox and passes
 * the message it receives to the window's OnCopyData.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <QGuiApplication>
#include <QRegion>
#include <QTest>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "platform/fs/FileContents.h"
#include "platform/ipc/SingleInstance.h"
#include "sonoxa/gui/SkinnedWindow.h"
#include "sonoxa/skin/Skin.h"
#include "sonoxa/songs/SongLists.h"
#include "tests/support/ConverterSandbox.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// What the window asked of the compositor, read back from the client's protocol log.
struct ProtocolLog {
    bool toplevel = false;
    std::vector<QRegion> inputRegions;  // each wl_surface.set_input_region, in order

    // Replays the log from its beginning on each call, keeping the regions by object id. A
    // create_region for id 30, add(0, 0, 10, 5) and a set_input_region with that id yield one
    // entry of 10 by 5.
    static ProtocolLog read() {
        ProtocolLog log;
        std::ifstream in(std::getenv("QAJ_WAYLAND_LOG"));
        const std::regex created(R"(create_region\(new id wl_region@(\d+)\))");
        const std::regex added(R"(-> wl_region@(\d+)\.add\((-?\d+), (-?\d+), (\d+), (\d+)\))");
        const std::regex set(R"(-> wl_surface@\d+\.set_input_region\(wl_region@(\d+)\))");
        std::map<std::string, QRegion> regions;
        std::smatch match;
        for (std::string line; std::getline(in, line);) {
            if (line.find("-> xdg_surface@") != std::string::npos &&
                line.find(".get_toplevel(") != std::string::npos) {
                log.toplevel = true;
            } else if (std::regex_search(line, match, created)) {
                // Wayland reuses the ids of destroyed objects, so a new region starts empty
                // instead of growing the old one.
                regions[match[1]] = QRegion();
            } else if (std::regex_search(line, match, added)) {
                regions[match[1]] += QRect(std::stoi(match[2]), std::stoi(match[3]),
                                           std::stoi(match[4]), std::stoi(match[5]));
            } else if (std::regex_search(line, match, set)) {
                // Stores a copy, as the compositor does: a later add to the same region does not
                // change what was set.
                log.inputRegions.push_back(regions[match[1]]);
            }
        }
        return log;
    }
};

class WindowUnderWayland : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("wayland"));
        window_ =
            std::make_unique<sonoxa::gui::SkinnedWindow>(dir_.folders(), sonoxa::StartupLanguage{});
        window_->create({});
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    }
    void TearDown() override {
        // Only children not yet waited for are left here. Waiting after the kill makes sure that
        // each is gone before the sandbox is.
        for (pid_t pid : started_) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }

    // A later start of the program, as the desktop starts it.
    pid_t start(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), (dir_.app() / "Sonoxa").string());
        // The pointers lead into the strings of arguments, so they are taken only after the insert
        // above, which may move those strings.
        std::vector<char*> argv;
        for (auto& argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        // Its own output apart from this program's protocol log, for a failure to show.
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Descriptor 2 is standard error; O_TRUNC leaves only the latest start's output in the
        // file.
        posix_spawn_file_actions_addopen(&actions, 2, said().c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        pid_t pid = 0;
        // The child gets this process's environment, and with it the same display and session.
        // posix_spawn does not search PATH, hence the full path in argv[0].
        EXPECT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        started_.push_back(pid);
        return pid;
    }
    fs::path said() const { return dir_ / "later-start.txt"; }
    // Polls instead of blocking, so that the event loop keeps running and this process can take
    // the child's message meanwhile. Gives the exit code, 128 plus the signal number for a killed
    // child (137 for SIGKILL), or -1 at the deadline; the child then stays in started_ for
    // TearDown.
    int exitCode(pid_t pid, std::chrono::seconds wait) {
        const auto deadline = std::chrono::steady_clock::now() + wait;
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                // Once waited for, the pid may go to another process, so TearDown must not kill
                // it.
                std::erase(started_, pid);
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            QTest::qWait(10);
        }
        return -1;
    }

    testsupport::ConverterSandbox dir_;
    std::unique_ptr<sonoxa::gui::SkinnedWindow> window_;
    std::vector<pid_t> started_;
};

// The compositor takes input only inside the skin's shape: a click beside a rounded corner
// reaches the window below.
TEST_F(WindowUnderWayland, TheWindowIsAToplevelWhoseInputRegionIsTheSkinsShape) {
    const QRegion shape = window_->logic().skin()->windowRegion();
    // A plain rectangle has a rectCount of 1; more than that means the skin has a real shape to
    // compare.
    ASSERT_GT(shape.rectCount(), 1);
    ProtocolLog log;
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    do {
        QTest::qWait(20);
        log = ProtocolLog::read();
    } while ((log.inputRegions.empty() || log.inputRegions.back() != shape) &&
             std::chrono::steady_clock::now() < deadline);
    EXPECT_TRUE(log.toplevel);
    ASSERT_FALSE(log.inputRegions.empty());
    EXPECT_EQ(log.inputRegions.back(), shape);
}

TEST_F(WindowUnderWayland, ALaterStartHandsItsFilesToTheRunningWindow) {
    // The returned instance has to live until the child has exited, because it holds the name that
    // the later start finds taken.
    const auto instance = platform::SingleInstance::claim(
        QStringLiteral("Sonoxa_Wnd"),
        [this](const platform::CopyData& message) { window_->logic().OnCopyData(message); });
    ASSERT_NE(instance, nullptr);
    const std::string song = dir_.makeWav("x.wav", 400);
    // Exit code 0 within the time means the later start ended by itself and did not stay open as a
    // second window.
    EXPECT_EQ(exitCode(start({song}), 20s), 0) << platform::readFileContents(said()).value_or("");
    const auto& list = window_->logic().lists().songList();
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    // The child may exit before the window has listed the file, so the row gets time to appear.
    while (list.rowCount() < 1 && std::chrono::steady_clock::now() < deadline) {
        QTest::qWait(10);
    }
    ASSERT_EQ(list.rowCount(), 1);
    EXPECT_EQ(list.songPath(0), song);
}

}  // namespace
