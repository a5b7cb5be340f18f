#include "platform/process/Process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>

extern char** environ;

namespace platform {

namespace {

// posix_spawn with the file actions that set the child's working folder and its standard
// streams. Returns the pid or -1.
pid_t spawn(const ProcessSpec& process, StandardStreams streams = {}) {
    std::vector<std::string> argvStrings;
    argvStrings.reserve(process.arguments.size() + 1);
    argvStrings.push_back(process.program.string());
    argvStrings.insert(argvStrings.end(), process.arguments.begin(), process.arguments.end());
    std::vector<char*> argv;
    argv.reserve(argvStrings.size() + 1);
    for (auto& s : argvStrings) {
        argv.push_back(s.data());
    }
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string folder = process.workingFolder.string();
    if (!folder.empty()) {
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    }
    const std::pair<int, int> redirections[] = {{streams.input, STDIN_FILENO},
                                                {streams.output, STDOUT_FILENO},
                                                {streams.error, STDERR_FILENO}};
    for (const auto& [from, to] : redirections) {
        if (from >= 0) {
            posix_spawn_file_actions_adddup2(&actions, from, to);
        }
    }
    // Only the standard descriptors pass: a descriptor someone opened without O_CLOEXEC (a
    // library, our own host) must not keep a pipe of another child open in this one.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    // A caller that takes its stop signals on a thread of its own has them blocked; the child
    // must still be stoppable by them.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    pid_t pid = -1;
    const int rc =
        posix_spawn(&pid, argvStrings.front().c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

int waitFor(pid_t pid) {
    const int status = waitForStatus(pid);
    return status >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

void askHelpersToEndWithUs(const char* variable) {
    ::setenv(variable, std::to_string(::getpid()).c_str(), 1);
}

bool endWithParentWhenAsked(const char* variable, int signal) {
    const char* named = std::getenv(variable);
    if (named == nullptr) {
        return true;
    }
    const std::string parent = named;
    ::unsetenv(variable);
    // Checked after the request: a parent gone before it would never send the signal.
    return ::prctl(PR_SET_PDEATHSIG, signal) == 0 && std::to_string(::getppid()) == parent;
}

int startRedirected(const ProcessSpec& process, StandardStreams streams) {
    return spawn(process, streams);
}

int waitForStatus(int pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return -1;
        }
    }
    return status;
}

bool startDetached(const ProcessSpec& process) {
    // glibc reports a failed chdir or exec as posix_spawn's own error, so a pid means it runs.
    const pid_t pid = spawn(process);
    if (pid < 0) {
        return false;
    }
    // Reap it when it ends so it never lingers as a zombie.
    std::thread([pid] { waitFor(pid); }).detach();
    return true;
}

int runAndWait(const ProcessSpec& process) {
    const pid_t pid = spawn(process);
    return pid < 0 ? -1 : waitFor(pid);
}

int runAndWait(const ProcessSpec& process, std::stop_token stop) {
    const pid_t pid = spawn(process);
    if (pid < 0) {
        return -1;
    }
    // A pidfd wakes us the moment the program ends; the timeout is how often a stop is seen.
    // By syscall: glibc 2.36's <sys/pidfd.h> declares pidfd_open without C linkage.
    const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    bool stopped = false;
    while (pidfd >= 0 && !stopped) {
        pollfd watch{pidfd, POLLIN, 0};
        if (poll(&watch, 1, 20) > 0) {
            break;
        }
        if (stop.stop_requested()) {
            kill(pid, SIGTERM);  // not yet reaped, so the pid is still this child's
            stopped = true;
        }
    }
    if (pidfd >= 0) {
        close(pidfd);
    }
    const int code = waitFor(pid);
    return stopped ? -1 : code;
}

ProcessOutput runCapturingOutput(const ProcessSpec& process) {
    ProcessOutput result;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        return result;
    }
    const pid_t pid = spawn(process, {-1, fds[1], fds[1]});
    close(fds[1]);
    char buffer[4096];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) != 0;) {
        if (n > 0) {
            result.text.append(buffer, static_cast<std::size_t>(n));
        } else if (errno != EINTR) {
            break;
        }
    }
    close(fds[0]);
    result.exitCode = pid < 0 ? -1 : waitFor(pid);
    return result;
}

}  // namespace platform
