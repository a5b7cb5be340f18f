#pragma once

#include <string>

#include "platform/ProgressListener.h"

namespace qaj::cli {

// One line per stage: redrawn in place on a terminal, whole percent steps of ten otherwise.
class TerminalProgress : public platform::ProgressListener {
  public:
    explicit TerminalProgress(std::string stage);
    ~TerminalProgress() override;
    void progress(double fraction) override;

  private:
    std::string stage_;
    bool terminal_;
    int shown_ = -1;
};

}  // namespace qaj::cli
