/*
 * Looks up, checks and kills processes by way of the numbered folders in /proc. The search and the
 * running check share one reader of a process's stat line, which yields its name, state and
 * parent, and both count a zombie as ended. Their answers are snapshots: a process may end before
 * the caller acts on its pid.
 */
#include "platform/process/ChildProcesses.h"

#include <signal.h>
#include <unistd.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace platform {

namespace {

struct StatLine {
    std::string comm;
    char state = '?';
    int parent = -1;
};

// /proc/<pid>/stat is "pid (comm) state ppid ...", and comm may itself hold ") ", so the
// name ends at the last ')'.
bool readStat(const std::filesystem::path& file, StatLine& out) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    const auto open = line.find('(');
    const auto close = line.rfind(')');
    // After the name comes ") S ppid", so the state is at close + 2 and the parent's digits start
    // at close + 4; the size check keeps both in range. An unreadable file leaves the line empty
    // and fails here too.
    if (open == std::string::npos || close == std::string::npos || close < open ||
        close + 4 >= line.size()) {
        return false;
    }
    out.comm = line.substr(open + 1, close - open - 1);
    out.state = line[close + 2];
    const char* first = line.data() + close + 4;
    const char* last = line.data() + line.size();
    return std::from_chars(first, last, out.parent).ec == std::errc{};
}

}  // namespace

std::vector<int> childProcessesNamed(std::string_view name) {
    return childProcessesNamed(name, static_cast<int>(getpid()));
}

std::vector<int> childProcessesNamed(std::string_view name, int parent) {
    std::vector<int> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string pidText = entry.path().filename().string();
        int pid = 0;
        const auto parsed = std::from_chars(pidText.data(), pidText.data() + pidText.size(), pid);
        // The number must fill the whole name: "self" does not parse, and "12x" would stop short
        // of its end.
        if (parsed.ec != std::errc{} || parsed.ptr != pidText.data() + pidText.size()) {
            continue;
        }
        StatLine stat;
        // A child that has ended but is not yet reaped is no longer running.
        if (readStat(entry.path() / "stat", stat) && stat.parent == parent && stat.comm == name &&
            stat.state != 'Z') {
            found.push_back(pid);
        }
    }
    return found;
}

bool processRunning(int pid) {
    StatLine stat;
    return pid > 0 && readStat("/proc/" + std::to_string(pid) + "/stat", stat) && stat.state != 'Z';
}

bool killProcess(int pid) {
    // For kill(), 0 and negative pids mean process groups or everything it may signal, so they
    // must not get through.
    return pid > 0 && ::kill(pid, SIGKILL) == 0;
}

}  // namespace platform
