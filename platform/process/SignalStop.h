#pragma once

#include <signal.h>

#include <atomic>
#include <stop_token>
#include <thread>

namespace platform {

// SIGINT, SIGTERM and SIGHUP as a stop request that working threads poll, so a run ends the way
// it ends on an error: its helpers stopped, its temporary files removed. The signals are
// blocked in the thread that makes this and in every thread made after it, and taken by a
// thread of its own; a second one ends the program at once. Throws std::system_error when the
// kernel gives no descriptors for them. Make it before any other thread.
class SignalStop {
  public:
    SignalStop();
    ~SignalStop();
    SignalStop(const SignalStop&) = delete;
    SignalStop& operator=(const SignalStop&) = delete;

    std::stop_token token() const { return source_.get_token(); }
    // The signal that asked for the stop; 0 while none came.
    int signal() const { return signal_.load(); }

  private:
    void watch();
    void closeDescriptors();

    // Written by the watcher thread, read by any.
    std::stop_source source_;
    std::atomic<int> signal_{0};
    sigset_t signals_{};
    sigset_t previousMask_{};
    int signalFd_ = -1;  // the blocked signals, read by the watcher
    int wakeFd_ = -1;    // written once by the destructor to end the watcher
    std::thread watcher_;
};

}  // namespace platform
