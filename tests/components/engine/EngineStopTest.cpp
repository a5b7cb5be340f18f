/*
 * Checks how engines behave around their server processes, which appear as children of the test
 * process named "XevoSvr". One test kills two servers in the middle of their jobs, one runs six
 * jobs on separate threads, and one keeps a single engine through success, failure and the loss of
 * its server. Servers are found by name, killed directly, and must be gone from the child list
 * once their engines are finished. The helpers read Linux's /proc to see a process's open channels
 * and its state.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "platform/process/ChildProcesses.h"
#include "tests/components/engine/EngineHarness.h"
#include "tests/support/AudioProbe.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestMedia.h"
#include "tests/support/TestMediaTable.h"

namespace xevo::test {
namespace {

using namespace std::chrono_literals;

// Pipes and sockets other than its standard streams that a process holds: a server that
// inherited another job's channel keeps that job's Run waiting until it ends itself.
int strayPipes(int pid) {
    int count = 0;
    std::error_code error;
    const auto folder = std::filesystem::path("/proc") / std::to_string(pid) / "fd";
    // Each entry is a link named after the descriptor's number, whose target reads like
    // "pipe:[123]" or "socket:[123]". With the error code, a folder that cannot be opened gives an
    // empty loop and a count of 0.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const int fd = std::stoi(entry.path().filename().string());
        const auto target = std::filesystem::read_symlink(entry.path(), error).string();
        if (fd > 2 && (target.starts_with("pipe:") || target.starts_with("socket:"))) {
            ++count;
        }
    }
    return count;
}

// Until the killed process is a zombie: the signal is delivered, the process not yet reaped.
void waitUntilEnded(int pid) {
    const auto stat = std::filesystem::path("/proc") / std::to_string(pid) / "stat";
    for (auto waited = 0ms; waited < 5s; waited += 5ms) {
        std::ifstream in(stat);
        std::string text;
        std::getline(in, text);
        // The line reads like "123 (XevoSvr) Z 1 ...". The name in parentheses may itself contain
        // a parenthesis, so the search runs from the right; the state letter is two places further
        // on.
        const auto close = text.rfind(')');
        // A file that cannot be read counts as ended too, since the process has then already been
        // reaped. After 5 seconds the loop gives up without a word, and the caller goes on.
        if (!in || close == std::string::npos || text.substr(close + 2, 1) == "Z") {
            return;
        }
        std::this_thread::sleep_for(5ms);
    }
}

struct KillServersOnExit {
    ~KillServersOnExit() {
        for (const int server : platform::childProcessesNamed("XevoSvr")) {
            platform::killProcess(server);
        }
    }
};

TEST(EngineStop, KilledServersEndRunPromptlyWithoutTargetOrTemporaryFile) {
    testsupport::TempDir dir;
    // Ten minutes from a small file, upsampled and encoded: many seconds of work.
    const auto source = testsupport::testMedia("sine440-600s-11025-u8.wav");
    const auto out = dir / "out";
    std::filesystem::create_directory(out);
    // Declared before the futures, so it outlives the jobs that report to it from their own
    // threads.
    const ReportLog log;

    // Two at once, as the host runs them: neither server may hold the other job's pipes.
    const auto first = makeJob(source, out / "long.mp3", 2, 48000, 2, 16, 160);
    const auto second = makeJob(source, out / "long.dac", 6, 48000, 2, 16, 140);
    // The async policy matters: a deferred task would never start by itself, and wait_for would
    // not report it as ready. Both lambdas refer to the local jobs, which are declared earlier and
    // so live longer.
    auto runFirst = std::async(std::launch::async, [&] { return runJob(first); });
    auto runSecond = std::async(std::launch::async, [&] { return runJob(second); });
    // A failed assertion below must not leave the futures waiting for ten-minute jobs.
    const KillServersOnExit guard;
    std::vector<int> servers;
    for (auto waited = 0ms; servers.size() < 2 && waited < 10s; waited += 20ms) {
        std::this_thread::sleep_for(20ms);
        servers = platform::childProcessesNamed("XevoSvr");
    }
    ASSERT_EQ(servers.size(), 2u);
    // Killed while both write their targets.
    const auto bothWriting = [&] {
        int writing = 0;
        std::error_code gone;
        for (const auto& entry : std::filesystem::directory_iterator(out)) {
            // A file may vanish between being listed and being measured. file_size then returns
            // the largest possible value, which passes the first test, so the check of the error
            // code is what rejects it.
            writing += entry.file_size(gone) > 0 && !gone ? 1 : 0;
        }
        return writing == 2;
    };
    for (auto waited = 0ms; !bothWriting() && waited < 10s; waited += 5ms) {
        std::this_thread::sleep_for(5ms);
    }
    ASSERT_TRUE(bothWriting());
    for (const int server : servers) {
        // Looked at before the kill, because the descriptors disappear with the process.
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
    const auto source =
        testsupport::copyOfTestMedia(testsupport::stereoToneWav(4), dir.path(), "tone.wav");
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
        // The job is captured by value, as it ends with this loop pass while the thread may still
        // be running.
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
    // Six targets and the source itself, which lies in the same folder: 7 files.
    EXPECT_EQ(filesIn(dir.path()).size(), std::size(targets) + 1);
}

TEST(EngineStop, OneServerCarriesOutJobAfterJobAndIsReplacedWhenEnded) {
    testsupport::TempDir dir;
    const auto source =
        testsupport::copyOfTestMedia(testsupport::stereoToneWav(1), dir.path(), "tone.wav");
    XevoObj* made = nullptr;
    // Here non-zero means success, unlike Init, SetJob and Run, which return 0 for it.
    ASSERT_NE(CreateXevoObj(&made), 0);
    // Deletes the engine even when an ASSERT leaves the test early.
    const std::unique_ptr<XevoObj, decltype(&DeleteXevoObj)> owner(made, &DeleteXevoObj);
    XevoObj* engine = owner.get();
    ASSERT_EQ(engine->ops->Init(engine), 0);
    const auto convert = [&](const char* name, int type) {
        const auto job = makeJob(source, dir / name, type, 22050, 1, 16, 128);
        // Run is called only after SetJob has taken the job; a refusal becomes -1 and so looks
        // like a failed run.
        return engine->ops->SetJob(engine, &job) == 0 ? engine->ops->Run(engine) : -1;
    };
    EXPECT_EQ(convert("a.mp3", 2), 0);
    const auto server = platform::childProcessesNamed("XevoSvr");
    ASSERT_EQ(server.size(), 1u);
    // A failed job leaves the server ready for the next.
    const auto missing = makeJob(dir / "missing.wav", dir / "x.wav", 3, 22050, 1, 16, 128);
    ASSERT_EQ(engine->ops->SetJob(engine, &missing), 0);
    EXPECT_LT(engine->ops->Run(engine), 0);
    EXPECT_EQ(convert("b.wma", 4), 0);
    // Equal process numbers show that the same server did all three jobs, the failed one included.
    EXPECT_EQ(platform::childProcessesNamed("XevoSvr"), server);

    // Ended between jobs, as a stop does: the next job gets a new server.
    ASSERT_TRUE(platform::killProcess(server.front()));
    // The kill only sends the signal. Without the wait the next job could still meet the old
    // server alive, and the test would depend on timing.
    waitUntilEnded(server.front());
    EXPECT_EQ(convert("c.dac", 6), 0);
    EXPECT_EQ(testsupport::probeAudio(dir / "c.dac").codec, "aac");
    engine->ops->Finish(engine);
    // Checked while the engine object still exists, so it is Finish, not the deletion, that must
    // end the server.
    EXPECT_TRUE(platform::childProcessesNamed("XevoSvr").empty());
}

}  // namespace
}  // namespace xevo::test
