#include "tests/support/XvfbServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

extern char** environ;

namespace testsupport {

XvfbServer::XvfbServer() {
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0) {
        why_ = "no pipe";
        return;
    }
    // Above the standard descriptors and 3, so the copy onto 3 is a real one (which the child
    // keeps) and the close-on-exec of both ends leaves it nothing else.
    const int writeEnd = fcntl(ready[1], F_DUPFD_CLOEXEC, 10);
    close(ready[1]);
    ready[1] = writeEnd;
    // Xvfb writes the display it took to this descriptor once it accepts clients.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ready[1], 3);
    std::vector<std::string> arguments = {"Xvfb",        "-displayfd", "3",   "-screen", "0",
                                          "1024x768x24", "-nolisten",  "tcp", "-br"};
    std::vector<char*> argv;
    for (auto& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    const int started = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(ready[1]);
    if (started != 0) {
        pid_ = -1;
        close(ready[0]);
        why_ = "Xvfb is not installed";
        return;
    }
    std::string number;
    pollfd wait{ready[0], POLLIN, 0};
    while (poll(&wait, 1, 10000) == 1) {
        char c = 0;
        if (read(ready[0], &c, 1) != 1 || c == '\n') {
            break;
        }
        number += c;
    }
    close(ready[0]);
    if (number.empty()) {
        why_ = "Xvfb did not report a display";
        return;
    }
    display_ = ":" + number;
}

XvfbServer::~XvfbServer() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
}

}  // namespace testsupport
