#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "platform/process/ChildProcesses.h"
#include "tests/components/engine/EngineHarness.h"
#include "tests/support/AudioProbe.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/TempDir.h"

namespace xevo::test {
namespace {

using namespace std::chrono_literals;

TEST(EngineStop, KilledServerEndsRunPromptlyWithoutTargetOrTemporaryFile) {
    testsupport::TempDir dir;
    // Ten minutes from a small file, upsampled and encoded: many seconds of work.
    const auto source = dir / "long.wav";
    ASSERT_TRUE(testsupport::runFfmpeg(
        {"-f", "lavfi", "-i", "sine=sample_rate=11025:d=600", "-c:a", "pcm_u8", source.string()}));
    const auto out = dir / "out";
    std::filesystem::create_directory(out);
    const ReportLog log;

    const auto job = makeJob(source, out / "long.mp3", 2, 48000, 2, 16, 160);
    auto run = std::async(std::launch::async, [&] { return runJob(job); });
    std::vector<int> servers;
    for (auto waited = 0ms; servers.empty() && waited < 10s; waited += 20ms) {
        std::this_thread::sleep_for(20ms);
        servers = platform::childProcessesNamed("XevoSvr");
    }
    ASSERT_EQ(servers.size(), 1u);
    std::this_thread::sleep_for(300ms);  // let it write part of the target
    ASSERT_TRUE(platform::killProcess(servers.front()));
    const auto killed = std::chrono::steady_clock::now();

    ASSERT_EQ(run.wait_for(5s), std::future_status::ready);
    EXPECT_LT(std::chrono::steady_clock::now() - killed, 1s);
    EXPECT_LT(run.get(), 0);
    const auto failures = log.failures();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures.front().reason, "engine server was stopped");
    EXPECT_TRUE(filesIn(out).empty());
    EXPECT_TRUE(platform::childProcessesNamed("XevoSvr").empty()) << "the server is reaped";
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
