/*
 * Runs small system programs to pin down what a started process receives and what its caller
 * learns. Waiting calls give back an exit code or -1, while a detached start tells just whether it
 * worked, so that test watches for a file the program makes.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/process/Process.h"
#include "tests/support/TempDir.h"

namespace {

TEST(Process, ArgumentsReachTheProgramUnsplitAndUnexpanded) {
    // Blanks, quotes and shell syntax must arrive as they are: no shell is involved.
    const std::vector<std::string> args = {"a b", "$HOME", "x;rm -rf /", "'q'", ""};
    std::vector<std::string> printf_args = {"%s|"};
    printf_args.insert(printf_args.end(), args.begin(), args.end());
    // printf reuses its format until the arguments run out: five arguments give five fields closed
    // by a bar, and the empty last one accounts for the second bar at the end.
    const auto out = platform::runCapturingOutput({"/usr/bin/printf", printf_args, {}});
    EXPECT_EQ(out.exitCode, 0);
    EXPECT_EQ(out.text, "a b|$HOME|x;rm -rf /|'q'||");
}

TEST(Process, WorkingFolderAndExitCodes) {
    testsupport::TempDir dir;
    const auto out = platform::runCapturingOutput({"/bin/pwd", {}, dir.path()});
    EXPECT_EQ(out.text, dir.path().string() + "\n");
    EXPECT_EQ(platform::runAndWait({"/bin/false", {}, {}}), 1);
    // -1 lies outside the 0 to 255 a program can exit with, so a failed start cannot be taken for
    // the program's own code.
    EXPECT_EQ(platform::runAndWait({"/no/such/program", {}, {}}), -1);
    EXPECT_EQ(platform::runAndWait({"/bin/true", {}, dir / "missing"}), -1);
    EXPECT_FALSE(platform::startDetached({"/no/such/program", {}, {}}));
}

TEST(Process, AStopRequestEndsTheProgramItWaitsFor) {
    struct Case {
        platform::ProcessSpec program;
        bool stop;
        int code;
    };
    // Were the stop not heard, the sleep would end by itself with 0.
    const Case cases[] = {
        {{"/bin/sh", {"-c", "exit 3"}, {}}, false, 3},
        {{"/bin/sleep", {"30"}, {}}, true, -1},
        {{"/no/such/program", {}, {}}, false, -1},
    };
    for (const auto& c : cases) {
        // The stop is requested before the program starts, so a token that is already stopped must
        // count as well.
        std::stop_source stop;
        if (c.stop) {
            stop.request_stop();
        }
        EXPECT_EQ(platform::runAndWait(c.program, stop.get_token()), c.code) << c.program.program;
    }
}

TEST(Process, ProgramInheritsOnlyTheStandardDescriptors) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);  // deliberately without O_CLOEXEC
    // Both pipe ends are still open here and would show up as extra numbers in the listing if the
    // child got them.
    const auto out = platform::runCapturingOutput({"/bin/ls", {"/proc/self/fd"}, {}});
    close(fds[0]);
    close(fds[1]);
    // 3 is the folder ls itself opens to list it.
    EXPECT_EQ(out.text, "0\n1\n2\n3\n");
}

TEST(Process, DetachedProgramRunsOnItsOwn) {
    testsupport::TempDir dir;
    const auto marker = dir / "done";
    ASSERT_TRUE(platform::startDetached({"/usr/bin/touch", {marker.string()}, {}}));
    // There is no exit to wait for, so the file is polled for, for about 2 seconds at most (200
    // times 10 ms).
    for (int i = 0; i < 200 && !std::filesystem::exists(marker); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(std::filesystem::exists(marker));
}

}  // namespace
