#pragma once

#include <ostream>
#include <string>

#include "platform/ProgressListener.h"

namespace platform {

// Shows how far one file got: on a terminal one line redrawn in place with \r, elsewhere
// (a log, a pipe) a plain line at 0, 25, 50, 75 and 100 percent.
class TerminalProgress : public platform::ProgressListener {
  public:
    TerminalProgress(std::ostream& out, bool inPlace);

    void start(const std::string& name);
    void progress(double fraction) override;
    // Ends the line drawn in place, so what comes next starts on a line of its own.
    void end();

  private:
    std::ostream& out_;
    bool inPlace_;
    std::string name_;
    int shown_ = -1;
};

}  // namespace platform
