#include "components/engine/ServerProcess.h"

#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <string_view>

#include "components/engine/ServerProtocol.h"
#include "platform/process/Process.h"

namespace xevo {

namespace {

// Enough for any sentence the server writes; more is not kept, so a babbling server cannot
// make us grow without bound.
constexpr std::size_t kMaxLine = 4096;
// A measure's line holds each 400 ms block of the song: a day's at most.
constexpr std::size_t kMaxLoudnessLine = std::size_t{24} * 3600 * 10 * 32;

bool parsePercent(std::string_view text, int& percent) {
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), percent);
    return parsed.ec == std::errc{} && parsed.ptr == text.data() + text.size();
}

}  // namespace

ServerProcess::ServerProcess(std::filesystem::path program) : program_(std::move(program)) {}

ServerProcess::~ServerProcess() {
    end();
}

bool ServerProcess::start() {
    std::array<int, 2> ends{-1, -1};
    // A socket rather than pipes: writing to a server that was ended must fail with EPIPE
    // (MSG_NOSIGNAL), not raise SIGPIPE in the host. Close-on-exec, so the servers of other
    // threads never hold this one's end open.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends.data()) != 0) {
        return false;
    }
    pid_ = platform::startRedirected({program_, {}, {}}, {ends[1], ends[1], -1});
    ::close(ends[1]);
    if (pid_ < 0) {
        ::close(ends[0]);
        return false;
    }
    socket_ = ends[0];
    return true;
}

bool ServerProcess::alive() {
    if (pid_ < 0) {
        return false;
    }
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == 0) {
        return true;
    }
    pid_ = -1;  // reaped, or gone
    end();
    return false;
}

int ServerProcess::end() {
    if (socket_ >= 0) {
        ::close(socket_);
        socket_ = -1;
    }
    if (pid_ < 0) {
        return -1;
    }
    const int status = platform::waitForStatus(pid_);
    pid_ = -1;
    return status;
}

bool ServerProcess::send(const std::string& request) {
    std::string_view rest = request;
    while (!rest.empty()) {
        const ssize_t n = ::send(socket_, rest.data(), rest.size(), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        rest.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

ServerOutcome ServerProcess::lost() {
    const int status = end();
    if (status >= 0 && WIFSIGNALED(status)) {
        return {false, "engine server was stopped"};
    }
    return {false, "engine server failed"};
}

ServerOutcome ServerProcess::runJob(const std::vector<std::string>& arguments,
                                    const std::function<void(int)>& onProgress) {
    // A server ended while it waited (a stop between jobs) is replaced.
    if (!alive() && !start()) {
        return {false, "cannot start the engine server '" + program_.string() + "'"};
    }
    if (!send(encodeRequest(arguments))) {
        return lost();
    }
    line_.clear();
    std::string loudness;
    std::array<char, 4096> buffer{};
    while (true) {
        const ssize_t n = ::read(socket_, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return lost();
        }
        for (const char c : std::string_view(buffer.data(), static_cast<std::size_t>(n))) {
            if (c != '\n') {
                const bool measure = line_.starts_with(kLoudnessLine);
                if (line_.size() < (measure ? kMaxLoudnessLine : kMaxLine)) {
                    line_ += c;
                }
                continue;
            }
            const std::string_view line = line_;
            int percent = 0;
            if (line == kDoneLine) {
                return {true, {}, std::move(loudness)};
            }
            if (line.starts_with(kLoudnessLine)) {
                loudness = line_;
            }
            if (line.starts_with(kFailedLine)) {
                return {false, std::string(line.substr(kFailedLine.size()))};
            }
            if (line.starts_with(kProgressLine) &&
                parsePercent(line.substr(kProgressLine.size()), percent)) {
                onProgress(percent);
            }
            line_.clear();
        }
    }
}

}  // namespace xevo
