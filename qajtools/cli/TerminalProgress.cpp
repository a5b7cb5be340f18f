/*
 * Prints a stage's progress on stdout, skipping steps that repeat or go backwards, and leaves a
 * terminal's redrawn line with a newline at destruction.
 */
#include "qajtools/cli/TerminalProgress.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace qaj::cli {

TerminalProgress::TerminalProgress(std::string stage)
    : stage_(std::move(stage)), terminal_(isatty(STDOUT_FILENO) != 0) {
    progress(0.0);
}

TerminalProgress::~TerminalProgress() {
    if (terminal_) {
        std::printf("\n");
    }
    std::fflush(stdout);
}

void TerminalProgress::progress(double fraction) {
    const int percent = static_cast<int>(std::clamp(fraction, 0.0, 1.0) * 100.0);
    // Integer division floors to tens off a terminal: 0.25 gives 25, then 20.
    const int step = terminal_ ? percent : percent / 10 * 10;
    // shown_ starts at -1, so the constructor's 0 is printed.
    if (step <= shown_) {
        return;
    }
    shown_ = step;
    if (terminal_) {
        std::printf("\r%s %3d%%", stage_.c_str(), step);
    } else {
        std::printf("%s %3d%%\n", stage_.c_str(), step);
    }
    std::fflush(stdout);
}

}  // namespace qaj::cli
