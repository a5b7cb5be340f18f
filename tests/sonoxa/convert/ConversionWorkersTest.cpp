/*
 * Runs ConversionWorkers with real engine server processes on small generated songs. Jobs wait in
 * two queues, one shared by the pool workers and one for the serial worker, and PendingJobs, which
 * each test sets to the number of jobs pushed, falls to zero as they end. The workers report
 * through RecordingHost, whose calls are carried out on the test's thread, so a test has to pump
 * them for the batch to move on. The tests cover order, failures, stop and exit in the middle of a
 * batch, and repeated use of one object.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/media/WavFile.h"
#include "platform/process/ChildProcesses.h"
#include "platform/thread/MainThreadCalls.h"
#include "sonoxa/convert/ConversionWorkers.h"
#include "sonoxa/convert/EngineServers.h"
#include "sonoxa/songs/ProgressValues.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Plays the main window: the calls of the workers run on the test's thread while it pumps.
class RecordingHost : public sonoxa::ConversionHost {
  public:
    // Asked from worker threads while the test's thread clears the flag, which is why it is
    // atomic.
    bool isConverting() const override { return converting.load(); }
    // The lambda refers to this method's own parameters, so it has to finish before the method
    // returns. The maps need no lock, because just the test's thread changes them.
    void reportProgress(int, const std::string& sourcePath, int value) override {
        calls.call([&] { outcome[sourcePath] = value; });
    }
    // A row is in `busy` between its selection and its deselection. The peak size of that set
    // tells how many songs were under way at the same time.
    void selectRow(int row, bool selected) override {
        calls.call([&] {
            if (selected) {
                started.push_back(row);
                busy.insert(row);
                mostBusy = std::max(mostBusy, busy.size());
            } else {
                busy.erase(row);
            }
        });
    }
    // Reads the map on the caller's thread without a lock, which holds just as long as the test
    // leaves `refusals` alone once workers run.
    std::optional<std::string> refusalOf(const ConvertJob& job) override {
        const auto found = refusals.find(job.sourcePath);
        return found == refusals.end() ? std::nullopt : std::optional(found->second);
    }
    // A refusal counts as a failure in `outcome` as well, and its reason is kept apart.
    void reportRefusal(int, const std::string& sourcePath, const std::string& reason) override {
        calls.call([&] {
            outcome[sourcePath] = sonoxa::kProgressFailed;
            refused[sourcePath] = reason;
        });
    }
    // Posted and not waited for, so it captures nothing but `this`. A test has to pump once more
    // before it reads `batchEnds`.
    void batchEnded() override {
        calls.post([this] { ++batchEnds; });
    }
    // Keeps running the workers' calls during the wait. A plain sleep here would leave a worker
    // stuck in its call while this thread waits for that same worker.
    void waitPumping(const std::function<bool()>& done,
                     std::chrono::milliseconds timeout) override {
        calls.pumpUntil(done, std::chrono::steady_clock::now() + timeout);
    }

    std::atomic<bool> converting{true};
    platform::MainThreadCalls calls;
    // Set before the workers start: the songs to refuse, and why.
    std::map<std::string, std::string> refusals;
    // The test's thread only.
    std::map<std::string, int> outcome;
    std::map<std::string, std::string> refused;
    std::vector<int> started;
    std::set<int> busy;
    std::size_t mostBusy = 0;
    int batchEnds = 0;
};

constexpr sonoxa::WorkerTiming kQuick{200ms};

class ConversionWorkersTest : public ::testing::Test {
  protected:
    std::string makeWav(const std::string& name, double seconds) {
        const fs::path file = dir_ / "in" / name;
        fs::create_directories(file.parent_path());
        platform::media::WavWriter writer(file, {44100, 2, 16});
        // One second of sound: 44100 frames of two 16-bit channels, 4 bytes each.
        std::vector<std::uint8_t> second(44100 * 4);
        for (std::size_t i = 0; i < second.size(); i += 2) {
            second[i] = static_cast<std::uint8_t>(i * 7);  // some noise, not silence
        }
        for (double done = 0; done < seconds; done += 1.0) {
            // Whole seconds are written first and then the rest. For 0.5 the part is 22050 frames,
            // or 88200 bytes; the cast comes before the multiplication, so a frame is never split.
            const double part = std::min(1.0, seconds - done);
            writer.write(std::span(second).first(static_cast<std::size_t>(part * 44100) * 4));
        }
        writer.finish();
        return file.string();
    }
    // Type 3 writes a .wav and the other type used here, 2, an .mp3. The target takes the source's
    // stem, so jobs of one source and one type share a single target.
    ConvertJob job(const std::string& source, int row, int type = 3) {
        ConvertJob made{};
        const fs::path target =
            dir_ / "out" / (fs::path(source).stem().string() + (type == 3 ? ".wav" : ".mp3"));
        fs::create_directories(target.parent_path());
        // The job starts as zeros and one byte less than each field is copied, so the paths stay
        // terminated even when they are cut.
        std::strncpy(made.sourcePath, source.c_str(), sizeof made.sourcePath - 1);
        std::strncpy(made.targetPath, target.c_str(), sizeof made.targetPath - 1);
        made.sampleRate = 22050;
        made.channels = 2;
        made.bitsPerSample = 16;
        made.bitRate = 128;
        made.targetType = static_cast<std::uint16_t>(type);
        made.marker = 1;
        made.row = static_cast<std::uint16_t>(row);
        return made;
    }
    // Pumps the host's calls until the batch has no pending jobs.
    bool runToEnd(sonoxa::ConversionWorkers& workers) {
        // Zero pending jobs can be seen before the last calls have arrived, so tests that read the
        // host's records afterwards pump again first.
        return host_.calls.pumpUntil([&] { return workers.PendingJobs.load() == 0; },
                                     std::chrono::steady_clock::now() + 60s);
    }
    std::vector<fs::path> leftovers() const {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(dir_ / "out")) {
            // Files whose name starts with a dot count as unfinished targets. The folder must
            // exist, and job() creates it.
            if (entry.path().filename().string().front() == '.') {
                files.push_back(entry.path());
            }
        }
        return files;
    }

    testsupport::TempDir dir_;
    RecordingHost host_;
    sonoxa::JobQueue pool_, serial_;
};

TEST_F(ConversionWorkersTest, PoolWorkersTakeSongsInListOrderUpToTheirNumber) {
    for (int row = 0; row < 10; ++row) {
        pool_.Push(job(makeWav("song" + std::to_string(row) + ".wav", 0.5), row));
    }
    sonoxa::ConversionWorkers workers(pool_, serial_, host_, sonoxa::terminateEngineServers,
                                      kQuick);
    // Has to match the number of jobs pushed, since runToEnd waits for it to reach zero.
    workers.PendingJobs.store(10);
    ASSERT_EQ(workers.StartWorkers(3), 1);
    EXPECT_EQ(workers.WorkerCount(), 3);
    ASSERT_TRUE(runToEnd(workers));
    host_.calls.pumpUntil([&] { return workers.runningWorkers() == 0; },
                          std::chrono::steady_clock::now() + 10s);
    host_.calls.pumpPending();

    // Songs start in list order; a worker may be overtaken between taking its job and
    // showing it, so only by fewer places than there are workers.
    std::vector<int> sorted = host_.started;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    for (std::size_t i = 0; i < host_.started.size(); ++i) {
        // Three workers allow a shift of two places: a start order of 1, 2, 0 shows row 0 two
        // places late.
        EXPECT_LE(std::abs(host_.started[i] - static_cast<int>(i)), 2) << i;
    }
    EXPECT_LE(host_.mostBusy, 3U);
    // At least two songs must have overlapped, or the pool would merely be working one by one.
    EXPECT_GE(host_.mostBusy, 2U);
    // A converted song is deselected again, so nothing stays busy.
    EXPECT_TRUE(host_.busy.empty());
    EXPECT_EQ(host_.batchEnds, 1);
    ASSERT_EQ(host_.outcome.size(), 10U);
    for (const auto& [source, value] : host_.outcome) {
        EXPECT_EQ(value, 100) << source;
    }
    EXPECT_TRUE(fs::exists(dir_ / "out" / "song9.wav"));
    workers.ResetEngineTable();
    EXPECT_EQ(workers.EngineCount(), 0);
}

TEST_F(ConversionWorkersTest, FailedSongIsMarkedAndTheOthersGoOn) {
    const std::string good = makeWav("good.wav", 0.5);
    const std::string bad = (dir_ / "in" / "missing.wav").string();
    pool_.Push(job(bad, 0));
    pool_.Push(job(good, 1));
    // The same missing source goes into both queues. Outcomes are kept by path, so the two
    // failures share one entry.
    serial_.Push(job(bad, 2, 2));
    serial_.Push(job(makeWav("disc.wav", 0.5), 3, 2));
    // A song its check refuses never reaches an engine, on either queue.
    const std::string refused = makeWav("refused.wav", 0.5);
    const std::string refusedOnDisc = makeWav("refused-disc.wav", 0.5);
    host_.refusals = {{refused, "no decoder opens it as sound"}, {refusedOnDisc, "not today"}};
    pool_.Push(job(refused, 4));
    serial_.Push(job(refusedOnDisc, 5));
    sonoxa::ConversionWorkers workers(pool_, serial_, host_, sonoxa::terminateEngineServers,
                                      kQuick);
    // Three pool jobs and three serial ones.
    workers.PendingJobs.store(6);
    ASSERT_EQ(workers.StartWorkers(5), 1);
    // No more pool workers than pool songs.
    EXPECT_EQ(workers.WorkerCount(), 3);
    ASSERT_TRUE(runToEnd(workers));
    workers.ShutdownConversion();
    host_.calls.pumpPending();

    EXPECT_EQ(host_.outcome[bad], 1000);
    EXPECT_EQ(host_.outcome[good], 100);
    EXPECT_EQ(host_.outcome[(dir_ / "in" / "disc.wav").string()], 100);
    // The failed and the refused pool songs stay selected; the serial worker selects nothing.
    EXPECT_EQ(host_.busy, (std::set<int>{0, 4}));
    EXPECT_EQ(std::count(host_.started.begin(), host_.started.end(), 2), 0);
    EXPECT_TRUE(fs::exists(dir_ / "out" / "disc.mp3"));
    EXPECT_FALSE(fs::exists(dir_ / "out" / "missing.wav"));
    EXPECT_EQ(host_.outcome[refused], 1000);
    EXPECT_EQ(host_.outcome[refusedOnDisc], 1000);
    // Both reasons arrive unchanged, and the song that failed in its engine is not among the
    // refused.
    EXPECT_EQ(host_.refused, host_.refusals);
    EXPECT_FALSE(fs::exists(dir_ / "out" / "refused.wav"));
    EXPECT_FALSE(fs::exists(dir_ / "out" / "refused-disc.wav"));
}

TEST_F(ConversionWorkersTest, StopEndsRunningJobsAtOnceAndLeavesNothingBehind) {
    const std::string longSong = makeWav("long.wav", 240);
    // All four jobs read the same four-minute song, long enough that none is finished when the
    // stop comes.
    for (int row = 0; row < 4; ++row) {
        pool_.Push(job(longSong, row, 2));
    }
    sonoxa::ConversionWorkers workers(pool_, serial_, host_, sonoxa::terminateEngineServers,
                                      kQuick);
    workers.PendingJobs.store(4);
    ASSERT_EQ(workers.StartWorkers(2), 1);
    // A running server shows that a job has reached an engine; stopping earlier would test nothing
    // but idle workers.
    ASSERT_TRUE(
        host_.calls.pumpUntil([] { return !platform::childProcessesNamed("XevoSvr").empty(); },
                              std::chrono::steady_clock::now() + 20s));

    const auto start = std::chrono::steady_clock::now();
    // Cleared before the stop, so that isConverting already answers no to the workers being
    // stopped.
    host_.converting.store(false);
    workers.StopConversion();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
    EXPECT_EQ(workers.runningWorkers(), 0);
    EXPECT_EQ(workers.WorkerCount(), 0);
    EXPECT_EQ(workers.EngineCount(), 0);
    EXPECT_EQ(workers.PendingJobs.load(), 0);
    EXPECT_TRUE(platform::childProcessesNamed("XevoSvr").empty());
    EXPECT_TRUE(leftovers().empty());
    EXPECT_FALSE(fs::exists(dir_ / "out" / "long.mp3"));
    // Only the jobs running when the stop came were started; they count as failed.
    host_.calls.pumpPending();
    // Two workers can have started two jobs at most; the others were dropped from the queues
    // unstarted.
    EXPECT_LE(host_.started.size(), 2U);
    EXPECT_EQ(host_.outcome[longSong], 1000);
}

TEST_F(ConversionWorkersTest, ExitDuringABatchEndsEveryWorkerAndServer) {
    const std::string longSong = makeWav("long.wav", 240);
    pool_.Push(job(longSong, 0, 2));
    serial_.Push(job(longSong, 1, 3));
    {
        // The inner block destroys the workers before the last checks, so those also cover what is
        // left after their destructor.
        sonoxa::ConversionWorkers workers(pool_, serial_, host_, sonoxa::terminateEngineServers,
                                          kQuick);
        workers.PendingJobs.store(2);
        ASSERT_EQ(workers.StartWorkers(5), 1);
        host_.calls.pumpUntil([] { return platform::childProcessesNamed("XevoSvr").size() == 2; },
                              std::chrono::steady_clock::now() + 20s);
        // `converting` is still true here: an exit has to end running jobs without the host having
        // stopped the batch first.
        workers.ShutdownConversion();
        EXPECT_EQ(workers.runningWorkers(), 0);
    }
    EXPECT_TRUE(platform::childProcessesNamed("XevoSvr").empty());
    EXPECT_TRUE(leftovers().empty());
}

// Many short jobs, started and stopped over and over: for the thread checker.
TEST_F(ConversionWorkersTest, StressStartAndStopRepeatedly) {
    const std::string song = makeWav("short.wav", 0.2);
    sonoxa::ConversionWorkers workers(pool_, serial_, host_, sonoxa::terminateEngineServers,
                                      kQuick);
    for (int round = 0; round < 12; ++round) {
        // A stopped round may leave jobs queued. Clearing both queues keeps the count of 8 true
        // for the next one.
        pool_.Clear();
        serial_.Clear();
        for (int row = 0; row < 8; ++row) {
            (row % 4 == 3 ? serial_ : pool_).Push(job(song, row));
        }
        workers.PendingJobs.store(8);
        host_.converting.store(true);
        // Succeeds again on the same object, after a stop as well as after a reset of the engine
        // table.
        ASSERT_EQ(workers.StartWorkers(5), 1);
        if (round % 2 == 0) {
            // The condition is never true, so this pumps for the full time: 0 ms in round 0, 10 in
            // round 2, up to 50 in round 10. The stop thus falls at different moments of the
            // batch.
            host_.calls.pumpUntil([] { return false; }, std::chrono::steady_clock::now() +
                                                            std::chrono::milliseconds(5 * round));
            host_.converting.store(false);
            workers.StopConversion();
        } else {
            // Drops what the stopped round before it recorded, so the checks below speak of this
            // round.
            host_.outcome.clear();
            ASSERT_TRUE(runToEnd(workers));
            host_.converting.store(false);
            workers.ResetEngineTable();
            host_.calls.pumpPending();
            // Every song of a batch that ran to its end was converted.
            EXPECT_EQ(host_.outcome.size(), 1U);
            EXPECT_EQ(host_.outcome[song], 100) << round;
        }
        EXPECT_GE(workers.EngineCount(), 0);
    }
    workers.ShutdownConversion();
    EXPECT_EQ(workers.runningWorkers(), 0);
    EXPECT_TRUE(platform::childProcessesNamed("XevoSvr").empty());
    EXPECT_TRUE(leftovers().empty());
}

}  // namespace
