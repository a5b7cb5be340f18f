/*
 * Runs a real sleep as a child, finds it by its exact program name, then kills it, collects its
 * status and sees it leave the list.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>

#include "platform/process/ChildProcesses.h"
#include "platform/process/Process.h"

namespace {

TEST(ChildProcesses, FindsOnlyOurRunningChildByNameAndKillsIt) {
    const int pid = platform::startRedirected({"/bin/sleep", {"30"}, {}}, {});
    ASSERT_GT(pid, 0);
    const auto named = platform::childProcessesNamed("sleep");
    EXPECT_NE(std::find(named.begin(), named.end(), pid), named.end());
    EXPECT_TRUE(platform::childProcessesNamed("slee").empty());
    // Our own process is not our child.
    EXPECT_TRUE(platform::childProcessesNamed("platform_base_t").empty());

    ASSERT_TRUE(platform::killProcess(pid));
    const int status = platform::waitForStatus(pid);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    EXPECT_TRUE(platform::childProcessesNamed("sleep").empty());
}

TEST(ChildProcesses, KillRefusesPidsThatAreNotProcesses) {
    // To kill(2), 0 means the caller's whole process group and -1 all processes it may signal, so
    // passing either on would hit far more than one process.
    EXPECT_FALSE(platform::killProcess(0));
    EXPECT_FALSE(platform::killProcess(-1));
    EXPECT_FALSE(platform::killProcess(0x3fffffff));
}

}  // namespace
