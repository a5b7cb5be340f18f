#pragma once

namespace platform {

// How a long job tells its caller how far it got: a window, a command line and a
// test each implement it. Called on the thread that does the work.
class ProgressListener {
  public:
    virtual ~ProgressListener() = default;
    // fraction runs from 0 to 1 and never goes back within one job.
    virtual void progress(double fraction) = 0;
};

}  // namespace platform
