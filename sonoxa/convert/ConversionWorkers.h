#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "common/abi/XevoEngine.h"
#include "sonoxa/convert/ConversionHost.h"
#include "sonoxa/convert/JobQueue.h"

namespace sonoxa {

// Workers start at once, one after another, and take their first job as soon as their engine
// is ready: nothing waits on them (the fixed pauses between starts and after Init once left
// both cores idle for 0.6 s of every batch).
struct WorkerTiming {
    std::chrono::milliseconds stopWait{500};  // for workers to see a stop
};

// The worker threads of a batch: up to five on the pool queue and one on the serial queue,
// each owning one conversion engine. Created, started and stopped by the GUI thread; the
// counters below are shared with the workers and change only atomically.
class ConversionWorkers {
  public:
    static constexpr int kMaxPoolWorkers = 5;

    // stopServers ends the engines' server processes so their running jobs return.
    ConversionWorkers(JobQueue& pool, JobQueue& serial, ConversionHost& host,
                      std::function<void()> stopServers, WorkerTiming timing = {});
    // Shuts down when the owner did not.
    ~ConversionWorkers();
    ConversionWorkers(const ConversionWorkers&) = delete;
    ConversionWorkers& operator=(const ConversionWorkers&) = delete;

    // The main window sets it to the queued jobs before StartWorkers; workers count it down.
    std::atomic<int> PendingJobs{0};

    // 1 when the workers started, 0 when a thread could not be made.
    int StartWorkers(int poolWorkers);
    void StopConversion();
    void ShutdownConversion();
    // Waits for the batch's workers to close their engines, then clears the table.
    void ResetEngineTable();

    int WorkerCount() const { return workerCount_.load(); }
    int EngineCount() const { return engineCount_.load(); }
    // Threads of the batch that have not ended yet, serial one included.
    int runningWorkers() const;

  private:
    struct Worker {
        std::thread thread;
        std::atomic<bool> ended{false};
    };

    bool startWorker(JobQueue& queue, bool pool);
    void work(JobQueue& queue, bool pool, Worker& self);
    void runJobs(XevoObj& engine, JobQueue& queue, bool pool);
    bool stopSeen() const;
    // Ends early on a stop or exit.
    void finishPendingJob();
    void endAllWorkers();
    void joinEnded();

    JobQueue& pool_;
    JobQueue& serial_;
    ConversionHost& host_;
    std::function<void()> stopServers_;
    WorkerTiming timing_;

    std::mutex engineInitLock_;
    std::atomic<int> workerCount_{0};
    std::atomic<int> engineCount_{0};
    std::atomic<bool> exitRequested_{false};
    std::atomic<bool> batchRan_{false};  // some engine of the batch took jobs

    // Wakes workers out of their pauses on a stop or exit.

    // GUI thread only.
    std::vector<std::unique_ptr<Worker>> workers_;
};

}  // namespace sonoxa
