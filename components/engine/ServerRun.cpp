/*
 * Starts a server program with its output and error streams sent into two pipes, relays its
 * progress and turns the way it ended into a ServerOutcome. runServer passes the write ends to the
 * new process, and drain polls the read ends until both are finished. LineBuffer cuts the bytes
 * into lines, which parseProgress reads from one stream, while the other supplies the failure
 * text. The process is waited for only after draining, since one blocked on a full pipe would not
 * exit.
 */
#include "components/engine/ServerRun.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <string_view>

#include "platform/process/Process.h"

namespace xevo {

namespace {

// Enough for any sentence the server writes; more is not kept, so a babbling server cannot
// make us grow without bound.
constexpr std::size_t kMaxKeptText = 4096;

// Owns both ends of one pipe. An end that is closed, or was never opened, is -1, and ok() is meant
// to be asked before either end is closed.
class Pipe {
  public:
    Pipe() {
        // O_CLOEXEC: servers of other threads start at any time and must not inherit this
        // pipe, or our reader would wait for their end as well.
        if (pipe2(fds_.data(), O_CLOEXEC) != 0) {
            fds_ = {-1, -1};
        }
    }
    ~Pipe() {
        closeRead();
        closeWrite();
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;

    bool ok() const { return fds_[0] >= 0; }
    int readEnd() const { return fds_[0]; }
    int writeEnd() const { return fds_[1]; }
    void closeRead() { closeFd(fds_[0]); }
    void closeWrite() { closeFd(fds_[1]); }

  private:
    // Setting the descriptor to -1 makes closing repeatable: the destructor closes again what
    // runServer has closed, and by then the number may belong to another thread's file.
    static void closeFd(int& fd) {
        if (fd >= 0) {
            ::close(fd);
            fd = -1;
        }
    }
    std::array<int, 2> fds_{-1, -1};
};

// Collects a stream's bytes into whole lines.
class LineBuffer {
  public:
    // A line may arrive over several calls: "prog" and then "ress 5\n" give one line, "progress
    // 5". The view passed to onLine lacks the newline and is valid only during the call, as
    // pending_ is cleared right after.
    template <typename OnLine>
    void append(std::string_view bytes, OnLine onLine) {
        for (const char c : bytes) {
            if (c == '\n') {
                onLine(std::string_view(pending_));
                pending_.clear();
            } else if (pending_.size() < kMaxKeptText) {
                pending_ += c;
            }
        }
    }
    const std::string& pending() const { return pending_; }

  private:
    std::string pending_;
};

// Ignores whatever is not exactly the prefix and an int: "progress 42" reports 42, while "progress
// 42%" reports nothing because parsing stops before the end. The range is not checked here.
void parseProgress(std::string_view line, const std::function<void(int)>& onProgress) {
    constexpr std::string_view kPrefix = "progress ";
    if (!line.starts_with(kPrefix)) {
        return;
    }
    line.remove_prefix(kPrefix.size());
    int percent = 0;
    const auto parsed = std::from_chars(line.data(), line.data() + line.size(), percent);
    if (parsed.ec == std::errc{} && parsed.ptr == line.data() + line.size()) {
        onProgress(percent);
    }
}

// Reads both pipes until the server closes them, so neither can fill up and stall it.
void drain(Pipe& out, Pipe& err, const std::function<void(int)>& onProgress, std::string& error) {
    LineBuffer outLines;
    LineBuffer errLines;
    std::array<pollfd, 2> fds{pollfd{out.readEnd(), POLLIN, 0}, pollfd{err.readEnd(), POLLIN, 0}};
    std::array<char, 4096> buffer{};
    int open = 2;
    while (open > 0) {
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        for (auto& entry : fds) {
            if (entry.fd < 0 || entry.revents == 0) {
                continue;
            }
            const ssize_t n = ::read(entry.fd, buffer.data(), buffer.size());
            if (n < 0 && errno == EINTR) {
                continue;
            }
            // A hang-up also sets revents, so bytes still in the pipe are read first and only then
            // does read return 0. A read error ends the stream in the same way.
            if (n <= 0) {
                entry.fd = -1;  // poll skips negative descriptors
                --open;
                continue;
            }
            const std::string_view bytes(buffer.data(), static_cast<std::size_t>(n));
            if (&entry == &fds[0]) {
                outLines.append(bytes,
                                [&](std::string_view line) { parseProgress(line, onProgress); });
            } else {
                errLines.append(bytes, [&](std::string_view line) {
                    // The first line that is not blank wins; later ones are read and dropped.
                    if (error.empty()) {
                        error = line;
                    }
                });
            }
        }
    }
    // A last line without a newline never reached the callback, so it is picked up here.
    if (error.empty()) {
        error = errLines.pending();
    }
}

}  // namespace

ServerOutcome runServer(const std::filesystem::path& program,
                        const std::vector<std::string>& arguments,
                        const std::function<void(int)>& onProgress) {
    Pipe out;
    Pipe err;
    if (!out.ok() || !err.ok()) {
        return {false, "cannot start the engine server: out of file descriptors"};
    }
    const int pid =
        platform::startRedirected({program, arguments, {}}, out.writeEnd(), err.writeEnd());
    // While we hold a write end ourselves, the pipe never reports its end and drain would not
    // return.
    out.closeWrite();
    err.closeWrite();
    if (pid < 0) {
        return {false, "cannot start the engine server '" + program.string() + "'"};
    }
    std::string error;
    drain(out, err, onProgress, error);
    const int status = platform::waitForStatus(pid);
    if (status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        return {true, {}};
    }
    // Death by a signal is reported as a stop, whatever the server wrote to its error stream
    // before.
    if (status >= 0 && WIFSIGNALED(status)) {
        return {false, "engine server was stopped"};
    }
    if (error.empty()) {
        error = "engine server failed";
    }
    return {false, error};
}

}  // namespace xevo
