#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "platform/process/ChildProcesses.h"
#include "tests/components/engine/EngineHarness.h"
#include "tests/support/AudioProbe.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/TempDir.h"

namespace xevo::test {
namespace {

using namespace std::chrono_literals;

// Pipes other than its standard output and error that a process holds: a server that inherited
// another job's pipe keeps that job's Run waiting until it ends itself.
int strayPipes(int pid) {
    int count = 0;
    std::error_code error;
    const auto folder = std::filesystem::path("/proc") / std::to_string(pid) / "fd";
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const int fd = std::stoi(entry.path().filename().string());
        const auto target = std::filesystem::read_symlink(entry.path(), error).string();
        if (fd > 2 && target.starts_with("pipe:")) {
            ++count;
        }
    }
    return count;
}

TEST(EngineStop, KilledServersEndRunPromptlyWithoutTargetOrTemporaryFile) {
    testsupport::TempDir dir;
    // Ten minutes from a small file, upsampled and encoded: many seconds of work.
    const auto source = dir / "long.wav";
    ASSERT_TRUE(testsupport::runFfmpeg(
        {"-f", "lavfi", "-i", "sine=sample_rate=11025:d=600", "-c:a", "pcm_u8", source.string()}));
    const auto out = dir / "out";
    std::filesystem::create_directory(out);
    const ReportLog log;

    // Two at once, as the host runs them: neither server may hold the other job's pipes.
    const auto first = makeJob(source, out / "long.mp3", 2, 48000, 2, 16, 160);
    const auto second = makeJob(source, out / "long.dac", 6, 48000, 2, 16, 140);
    auto runFirst = std::async(std::launch::async, [&] { return runJob(first); });
    auto runSecond = std::async(std::launch::async, [&] { return runJob(second); });
    std::vector<int> servers;
    for (auto waited = 0ms; servers.size() < 2 && waited < 10s; waited += 20ms) {
        std::this_thread::sleep_for(20ms);
        servers = platform::childProcessesNamed("XevoSvr");
    }
    ASSERT_EQ(servers.size(), 2u);
    std::this_thread::sleep_for(300ms);  // let them write part of their targets
    for (const int server : servers) {
        EXPECT_EQ(strayPipes(server), 0);
        ASSERT_TRUE(platform::killProcess(server));
    }
    const auto killed = std::chrono::steady_clock::now();

    ASSERT_EQ(runFirst.wait_for(5s), std::future_status::ready);
    ASSERT_EQ(runSecond.wait_for(5s), std::future_status::ready);
    EXPECT_LT(std::chrono::steady_clock::now() - killed, 1s);
    EXPECT_LT(runFirst.get(), 0);
    EXPECT_LT(runSecond.get(), 0);
    const auto failures = log.failures();
    ASSERT_EQ(failures.size(), 2u);
    for (const auto& failure : failures) {
        EXPECT_EQ(failure.reason, "engine server was stopped");
    }
    EXPECT_TRUE(filesIn(out).empty());
    EXPECT_TRUE(platform::childProcessesNamed("XevoSvr").empty()) << "the servers are reaped";
}

TEST(EngineStop, EnginesOnSeveralThreadsConvertAtOnce) {
    testsupport::TempDir dir;
    const auto source = dir / "tone.wav";
    ASSERT_TRUE(
        testsupport::runFfmpeg({"-f", "lavfi", "-i", "sine=d=4", "-ac", "2", source.string()}));
    struct Target {
        const char* name;
        int type;
        const char* codec;
    };
    const Target targets[] = {{"a.mp3", 2, "mp3"}, {"b.wav", 3, "pcm_s16le"}, {"c.wma", 4, "wmav2"},
                              {"d.ra", 5, "ac3"},  {"e.dac", 6, "aac"},       {"f.mp3", 2, "mp3"}};
    std::vector<std::future<int>> runs;
    for (const auto& target : targets) {
        const auto job = makeJob(source, dir / target.name, target.type, 44100, 2, 16, 128);
        runs.push_back(std::async(std::launch::async, [job] { return runJob(job); }));
    }
    for (std::size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(targets[i].name);
        ASSERT_EQ(runs[i].wait_for(60s), std::future_status::ready);
        EXPECT_EQ(runs[i].get(), 0);
        const auto probe = testsupport::probeAudio(dir / targets[i].name);
        EXPECT_EQ(probe.codec, targets[i].codec);
        EXPECT_NEAR(probe.durationSeconds, 4, 0.15);
    }
    EXPECT_EQ(filesIn(dir.path()).size(), std::size(targets) + 1);
}

}  // namespace
}  // namespace xevo::test
