/*
 * Prints a job's progress, dropping calls that would not raise the shown number. Call start()
 * before each job, as it resets that number to -1, below 0 percent.
 */
#include "platform/TerminalProgress.h"

#include <algorithm>

namespace platform {

TerminalProgress::TerminalProgress(std::ostream& out, bool inPlace)
    : out_(out), inPlace_(inPlace) {}

void TerminalProgress::start(const std::string& name) {
    name_ = name;
    shown_ = -1;
}

void TerminalProgress::progress(double fraction) {
    const int percent = static_cast<int>(std::clamp(fraction, 0.0, 1.0) * 100);
    // At 0.6 the line in place shows 60, a plain one 60 / 25 * 25 = 50.
    const int step = inPlace_ ? percent : percent / 25 * 25;
    if (step <= shown_) {
        return;
    }
    shown_ = step;
    if (inPlace_) {
        out_ << '\r' << name_ << ' ' << step << '%' << std::flush;
    } else {
        out_ << name_ << ' ' << step << "%\n" << std::flush;
    }
}

void TerminalProgress::end() {
    if (inPlace_ && shown_ >= 0) {
        out_ << '\n';
    }
    shown_ = -1;
}

}  // namespace platform
