#pragma once

#include <functional>
#include <stdexcept>
#include <stop_token>

namespace qaj::cli {

// A clip's sound and its pictures are made from the same video by two independent paths.
using ClipPath = std::function<void(std::stop_token)>;

// How the two paths run. The serial orders let tests hold the concurrent run against runs
// where one path has finished before the other began.
enum class PathOrder { Concurrent, FirstThenSecond, SecondThenFirst };

// Thrown by a path that gave up because the other one failed; never reaches the caller.
class PathStopped : public std::runtime_error {
  public:
    PathStopped() : std::runtime_error("stopped") {}
};

// Paths call this between units of work.
inline void throwIfStopped(const std::stop_token& stop) {
    if (stop.stop_requested()) {
        throw PathStopped();
    }
}

// Thrown when the caller's interrupt stopped the paths.
class PathsInterrupted : public std::runtime_error {
  public:
    PathsInterrupted() : std::runtime_error("stopped") {}
};

// Runs both paths to their ends. Concurrently, each runs on a thread of its own; the first to
// fail asks the other to stop, both are joined, and the failure is thrown here (the first
// path's when both failed on their own, as the serial order would report it). A stop of
// `interrupt` (a signal) stops both paths as a failure would; PathsInterrupted then.
void runClipPaths(PathOrder order, const ClipPath& first, const ClipPath& second,
                  const std::stop_token& interrupt = {});

}  // namespace qaj::cli
