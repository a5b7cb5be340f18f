/*
 * Starts a headless Weston on a private runtime folder and waits until its socket shows there, so
 * a caller who is given a display name can connect at once. Every early return of the constructor
 * leaves a text in why_ and display_ empty, since display_ is set as the very last step. The
 * destructor goes by pid_ and runtime_, so it also clears up after a start that got only part of
 * the way.
 */
#include "tests/support/WestonServer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>
#include <vector>

extern char** environ;

namespace testsupport {

namespace fs = std::filesystem;

WestonServer::WestonServer() {
    // mkdtemp overwrites the six X's in place, so `folder` names the real folder afterwards.
    std::string folder = (fs::temp_directory_path() / "qaj-weston-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) {  // mode 0700, as Wayland wants its runtime folder
        why_ = "no runtime folder";
        return;
    }
    runtime_ = folder;
    const std::string socket = "wayland-qaj-test";
    std::vector<std::string> arguments = {"weston", "--backend=headless-backend.so",
                                          "--socket=" + socket, "--idle-time=0", "--no-config"};
    // These pointers lead into the strings of `arguments`, which must stay unchanged until the
    // spawn; envp and `variables` are tied the same way.
    std::vector<char*> argv;
    for (auto& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    std::vector<std::string> variables = {"XDG_RUNTIME_DIR=" + runtime_.string()};
    // The session's own entries are dropped: its runtime folder would be a second value beside the
    // private one, and its displays are not for this Weston.
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string_view entry(*variable);
        if (!entry.starts_with("XDG_RUNTIME_DIR=") && !entry.starts_with("WAYLAND_DISPLAY=") &&
            !entry.starts_with("DISPLAY=")) {
            variables.emplace_back(entry);
        }
    }
    std::vector<char*> envp;
    for (auto& variable : variables) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Weston's log would bury the cases' own output.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int started = posix_spawnp(&pid_, "weston", &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) {
        pid_ = -1;
        why_ = "weston is not installed";
        return;
    }
    // The socket appears once Weston takes clients.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // With an error code, a failed look counts as "not there yet" instead of throwing.
    std::error_code error;
    while (!fs::exists(runtime_ / socket, error)) {
        int status = 0;
        // This also reaps the ended child. Its number may then go to another process, so pid_ is
        // reset before the destructor could signal it.
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            why_ = "weston ended at start";
            return;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            why_ = "weston opened no socket";
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    display_ = socket;
}

WestonServer::~WestonServer() {
    if (pid_ > 0) {
        // Waiting before the removal keeps Weston from using the folder while it is deleted, and
        // leaves no zombie.
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    std::error_code ignored;
    if (!runtime_.empty()) {
        fs::remove_all(runtime_, ignored);
    }
}

}  // namespace testsupport
