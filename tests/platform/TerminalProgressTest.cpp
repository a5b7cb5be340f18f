/*
 * Feeds one series of fractions to the progress display in its two modes and compares the whole
 * output, control characters included.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "platform/TerminalProgress.h"

namespace platform {
namespace {

struct ProgressCase {
    const char* name;
    bool inPlace;
    const char* shown;
};

class TerminalProgressShows : public ::testing::TestWithParam<ProgressCase> {};

TEST_P(TerminalProgressShows, OneFileAsTheTerminalOrALogWantsIt) {
    std::ostringstream out;
    TerminalProgress progress(out, GetParam().inPlace);
    progress.start("clip.wav");
    // The terminal skips a percentage it already shows, so 0.004 and the second 0.55 print
    // nothing. The log prints quarter steps as they are passed: 0.1 is silent, 0.3 gives 25%, 0.55
    // gives 50%, 0.99 gives 75%.
    for (const double fraction : {0.0, 0.004, 0.1, 0.3, 0.55, 0.55, 0.99, 1.0}) {
        progress.progress(fraction);
    }
    // In place, this supplies the line break after 100%; log lines have theirs already, so nothing
    // is added.
    progress.end();
    out << "next\n";
    EXPECT_EQ(out.str(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, TerminalProgressShows,
    ::testing::Values(
        ProgressCase{"terminal", true,
                     "\rclip.wav 0%\rclip.wav 10%\rclip.wav 30%\rclip.wav 55%\rclip.wav 99%"
                     "\rclip.wav 100%\nnext\n"},
        ProgressCase{"log", false,
                     "clip.wav 0%\nclip.wav 25%\nclip.wav 50%\nclip.wav 75%\nclip.wav 100%\n"
                     "next\n"}),
    [](const ::testing::TestParamInfo<ProgressCase>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace platform
