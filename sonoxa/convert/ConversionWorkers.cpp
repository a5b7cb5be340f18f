#include "sonoxa/convert/ConversionWorkers.h"

#include <algorithm>
#include <system_error>

#include "sonoxa/songs/ProgressValues.h"

namespace sonoxa {

ConversionWorkers::ConversionWorkers(JobQueue& pool, JobQueue& serial, ConversionHost& host,
                                     std::function<void()> stopServers, WorkerTiming timing)
    : pool_(pool),
      serial_(serial),
      host_(host),
      stopServers_(std::move(stopServers)),
      timing_(timing) {}

ConversionWorkers::~ConversionWorkers() {
    if (!exitRequested_.load()) {
        ShutdownConversion();
    }
}

int ConversionWorkers::StartWorkers(int poolWorkers) {
    joinEnded();
    batchRan_.store(false);
    const int count = std::min({pool_.Count(), poolWorkers, kMaxPoolWorkers});
    for (int i = 0; i < count; ++i) {
        if (!startWorker(pool_, true)) {
            return 0;
        }
    }
    if (!serial_.IsEmpty() && !startWorker(serial_, false)) {
        return 0;
    }
    return 1;
}

bool ConversionWorkers::startWorker(JobQueue& queue, bool pool) {
    auto worker = std::make_unique<Worker>();
    if (pool) {
        workerCount_.fetch_add(1);
    }
    try {
        worker->thread =
            std::thread([this, &queue, pool, self = worker.get()] { work(queue, pool, *self); });
    } catch (const std::system_error&) {
        if (pool) {
            workerCount_.fetch_sub(1);
        }
        return false;
    }
    workers_.push_back(std::move(worker));
    return true;
}

void ConversionWorkers::work(JobQueue& queue, bool pool, Worker& self) {
    XevoObj* engine = nullptr;
    bool ready = false;
    if (CreateXevoObj(&engine) != 0 && engine != nullptr) {
        engineCount_.fetch_add(1);
        {
            std::lock_guard guard(engineInitLock_);
            ready = engine->ops->Init(engine) >= 0;
        }
        // An engine that cannot start leaves its jobs to the other workers.
        if (ready) {
            batchRan_.store(true);
            runJobs(*engine, queue, pool);
            engine->ops->Finish(engine);
        }
        engineCount_.fetch_sub(1);
        DeleteXevoObj(engine);
    }
    // Counted down on every way out, or no later batch would see its last worker end; a batch
    // whose engines never started stays in progress until it is stopped.
    if (pool && workerCount_.fetch_sub(1) == 1 && batchRan_.load()) {
        host_.batchEnded();
    }
    self.ended.store(true);
}

bool ConversionWorkers::stopSeen() const {
    return exitRequested_.load() || !host_.isConverting();
}

void ConversionWorkers::runJobs(XevoObj& engine, JobQueue& queue, bool pool) {
    const auto stopped = [&] {
        if (!stopSeen()) {
            return false;
        }
        engine.ops->Abort(&engine);
        PendingJobs.store(0);
        return true;
    };
    ConvertJob job{};
    while (queue.Pop(job)) {
        if (stopped()) {
            return;
        }
        if (pool) {
            host_.selectRow(job.row, true);
            // The stop may have come while the GUI thread selected the row.
            if (stopped()) {
                return;
            }
        }
        if (const auto refusal = host_.refusalOf(job)) {
            host_.reportRefusal(job.row, job.sourcePath, *refusal);
            finishPendingJob();
            continue;
        }
        const bool converted =
            engine.ops->SetJob(&engine, &job) == 0 && engine.ops->Run(&engine) >= 0;
        // The serial worker reports too: its songs would otherwise never show an outcome.
        host_.reportProgress(job.row, job.sourcePath,
                             converted ? kProgressConverted : kProgressFailed);
        if (pool && converted) {
            host_.selectRow(job.row, false);
        }
        finishPendingJob();
    }
}

void ConversionWorkers::finishPendingJob() {
    // A stop sets the count to 0 while jobs may still end; it must not go below.
    int pending = PendingJobs.load();
    while (pending > 0 && !PendingJobs.compare_exchange_weak(pending, pending - 1)) {
    }
}

int ConversionWorkers::runningWorkers() const {
    return static_cast<int>(std::count_if(workers_.begin(), workers_.end(), [](const auto& worker) {
        return !worker->ended.load();
    }));
}

void ConversionWorkers::StopConversion() {
    endAllWorkers();
    engineCount_.store(0);
}

void ConversionWorkers::ShutdownConversion() {
    exitRequested_.store(true);
    if (host_.isConverting()) {
        StopConversion();
        return;
    }
    endAllWorkers();
}

void ConversionWorkers::endAllWorkers() {
    // A job that started just before the stop was seen gets its server ended on the next round.
    while (true) {
        stopServers_();
        host_.waitPumping([this] { return runningWorkers() == 0; }, timing_.stopWait);
        if (runningWorkers() == 0) {
            break;
        }
    }
    for (auto& worker : workers_) {
        worker->thread.join();
    }
    workers_.clear();
    workerCount_.store(0);
}

void ConversionWorkers::joinEnded() {
    std::erase_if(workers_, [](const auto& worker) {
        if (!worker->ended.load()) {
            return false;
        }
        worker->thread.join();
        return true;
    });
}

void ConversionWorkers::ResetEngineTable() {
    // With no job pending the workers are only closing their engines; counting them down
    // after the reset would leave the count below zero.
    host_.waitPumping([this] { return runningWorkers() == 0; }, std::chrono::hours(1));
    joinEnded();
    engineCount_.store(0);
}

}  // namespace sonoxa
