/*
 * Takes the three stop signals out of normal delivery by blocking them, and lets one watcher
 * thread receive them through a signalfd. The watcher sleeps in poll on that descriptor and on an
 * eventfd that only the destructor writes. The first signal is recorded and turned into a stop
 * request; the next one ends the process. Teardown runs in a fixed order: wake, join, close,
 * restore the mask.
 */
#include "platform/process/SignalStop.h"

#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <system_error>

namespace platform {

namespace {

int checked(int fd, const char* what) {
    if (fd < 0) {
        throw std::system_error(errno, std::generic_category(), what);
    }
    return fd;
}

}  // namespace

SignalStop::SignalStop() {
    sigemptyset(&signals_);
    for (const int each : {SIGINT, SIGTERM, SIGHUP}) {
        sigaddset(&signals_, each);
    }
    // Comes before the thread starts, because the watcher inherits this mask and an unblocked
    // signal would take its usual action instead of waiting in the signalfd.
    pthread_sigmask(SIG_BLOCK, &signals_, &previousMask_);
    try {
        signalFd_ = checked(signalfd(-1, &signals_, SFD_CLOEXEC), "signalfd");
        wakeFd_ = checked(eventfd(0, EFD_CLOEXEC), "eventfd");
        watcher_ = std::thread([this] { watch(); });
    } catch (...) {
        closeDescriptors();
        pthread_sigmask(SIG_SETMASK, &previousMask_, nullptr);
        throw;
    }
}

SignalStop::~SignalStop() {
    // The watcher sleeps until a signal or this: a program ends as soon as its work does.
    const std::uint64_t one = 1;
    while (write(wakeFd_, &one, sizeof one) < 0 && errno == EINTR) {
    }
    watcher_.join();
    closeDescriptors();
    pthread_sigmask(SIG_SETMASK, &previousMask_, nullptr);
}

void SignalStop::closeDescriptors() {
    for (int* fd : {&signalFd_, &wakeFd_}) {
        if (*fd >= 0) {
            close(*fd);
            *fd = -1;
        }
    }
}

void SignalStop::watch() {
    pollfd watched[] = {{signalFd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
    for (;;) {
        if (poll(watched, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        // Checked before the signal descriptor: a signal that arrives together with the wake-up
        // stays pending until the destructor restores the mask.
        if (watched[1].revents != 0) {
            return;
        }
        signalfd_siginfo taken{};
        if (read(signalFd_, &taken, sizeof taken) != sizeof taken) {
            continue;
        }
        const int number = static_cast<int>(taken.ssi_signo);
        // exchange returns the number stored before, 0 for the first signal. SIGINT then SIGTERM
        // (15) exits with 143. The number is stored before the stop is requested, so a thread that
        // sees the stop finds signal() set.
        if (signal_.exchange(number) != 0) {
            _exit(128 + number);  // the second: no more waiting for the clean-up
        }
        source_.request_stop();
    }
}

}  // namespace platform
