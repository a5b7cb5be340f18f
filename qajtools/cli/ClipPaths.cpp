#include "qajtools/cli/ClipPaths.h"

#include <array>
#include <exception>
#include <thread>

namespace qaj::cli {

namespace {

void runConcurrently(const ClipPath& first, const ClipPath& second,
                     const std::stop_token& interrupt) {
    std::stop_source stop;
    const std::stop_callback relay(interrupt, [&stop] { stop.request_stop(); });
    // Slot i is written only by path i's thread and read here after both joins.
    std::array<std::exception_ptr, 2> failures;
    const auto run = [&stop, &failures](std::size_t slot, const ClipPath& path) {
        try {
            path(stop.get_token());
        } catch (const PathStopped&) {
            // the other path's failure is the one to report
        } catch (...) {
            failures[slot] = std::current_exception();
            stop.request_stop();
        }
    };
    std::jthread firstThread(run, std::size_t{0}, std::cref(first));
    std::jthread secondThread;
    try {
        secondThread = std::jthread(run, std::size_t{1}, std::cref(second));
    } catch (...) {
        stop.request_stop();  // no second thread: the first must not run on alone
        throw;
    }
    firstThread.join();
    secondThread.join();
    if (interrupt.stop_requested()) {
        throw PathsInterrupted();
    }
    for (const auto& failure : failures) {
        if (failure) {
            std::rethrow_exception(failure);
        }
    }
}

void runOneThenTheOther(const ClipPath& one, const ClipPath& other,
                        const std::stop_token& interrupt) {
    try {
        one(interrupt);
        other(interrupt);
    } catch (...) {
        // The signal may have ended the encoder tool first, which then fails by itself.
        if (interrupt.stop_requested()) {
            throw PathsInterrupted();
        }
        throw;
    }
}

}  // namespace

void runClipPaths(PathOrder order, const ClipPath& first, const ClipPath& second,
                  const std::stop_token& interrupt) {
    switch (order) {
        case PathOrder::Concurrent:
            runConcurrently(first, second, interrupt);
            return;
        case PathOrder::FirstThenSecond:
            runOneThenTheOther(first, second, interrupt);
            return;
        case PathOrder::SecondThenFirst:
            runOneThenTheOther(second, first, interrupt);
            return;
    }
}

}  // namespace qaj::cli
