#include "platform/process/SignalStop.h"

#include <pthread.h>
#include <unistd.h>

#include <ctime>

namespace platform {

SignalStop::SignalStop() {
    sigemptyset(&signals_);
    for (const int each : {SIGINT, SIGTERM, SIGHUP}) {
        sigaddset(&signals_, each);
    }
    pthread_sigmask(SIG_BLOCK, &signals_, &previousMask_);
    watcher_ = std::jthread([this](const std::stop_token& end) { watch(end); });
}

SignalStop::~SignalStop() {
    watcher_.request_stop();
    watcher_.join();
    pthread_sigmask(SIG_SETMASK, &previousMask_, nullptr);
}

void SignalStop::watch(const std::stop_token& end) {
    // Woken now and then to see whether the program is done with it.
    constexpr timespec kPoll{0, 100'000'000};
    while (!end.stop_requested()) {
        const int taken = sigtimedwait(&signals_, nullptr, &kPoll);
        if (taken <= 0) {
            continue;
        }
        if (signal_.exchange(taken) != 0) {
            _exit(128 + taken);  // the second: no more waiting for the clean-up
        }
        source_.request_stop();
    }
}

}  // namespace platform
