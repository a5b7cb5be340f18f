#include "sonoxa/convert/BatchRun.h"

#include <utility>

#include "sonoxa/songs/ProgressValues.h"
#include "sonoxa/songs/SongLists.h"

namespace sonoxa {

BatchRun::BatchRun(const Preferences& preferences, const std::filesystem::path& appFolder,
                   const platform::MountTable& mounts, platform::MainThreadCalls& calls,
                   const std::atomic<bool>& converting, std::function<void()> lastWorkerEnded,
                   std::function<void()> stopServers)
    : calls_(calls),
      converting_(converting),
      lastWorkerEnded_(std::move(lastWorkerEnded)),
      preparation_(preferences, appFolder, mounts, pool_, serial_),
      workers_(pool_, serial_, *this, std::move(stopServers)) {}

int BatchRun::Prepare(int command, SongLists& lists) {
    pool_.Clear();
    serial_.Clear();
    spans_.clear();
    lists_ = &lists;
    const int prepared = preparation_.PrepareJobs(command, lists);
    spans_.resize(static_cast<std::size_t>(lists.batchList().rowCount()));
    return prepared;
}

bool BatchRun::Start(int poolWorkers) {
    workers_.PendingJobs.store(queuedJobs());
    return workers_.StartWorkers(poolWorkers) != 0;
}

void BatchRun::ShutdownAtExit() {
    lists_ = nullptr;
    workers_.ShutdownConversion();
}

JobSpan BatchRun::span(int row) const {
    return row >= 0 && row < static_cast<int>(spans_.size()) ? spans_[static_cast<std::size_t>(row)]
                                                             : JobSpan{};
}

JobSpan* BatchRun::spanAt(int row) {
    return row >= 0 && row < static_cast<int>(spans_.size())
               ? &spans_[static_cast<std::size_t>(row)]
               : nullptr;
}

void BatchRun::reportProgress(int row, const std::string& sourcePath, int value) {
    calls_.call([&] {
        if (lists_ == nullptr) {
            return;
        }
        if (JobSpan* span = spanAt(row); span != nullptr && ProgressEnded(value)) {
            span->end = std::chrono::steady_clock::now();
        }
        lists_->SetSongProgress(sourcePath, value);
    });
}

void BatchRun::selectRow(int row, bool selected) {
    calls_.call([&] {
        if (lists_ == nullptr) {
            return;
        }
        // A worker selects a song's row as its job starts.
        if (JobSpan* span = spanAt(row); span != nullptr && selected && !span->start) {
            span->start = std::chrono::steady_clock::now();
        }
        lists_->SelectBatchRow(row, selected);
    });
}

void BatchRun::batchEnded() {
    calls_.post([this] { lastWorkerEnded_(); });
}

void BatchRun::waitPumping(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    calls_.pumpUntil(done, std::chrono::steady_clock::now() + timeout);
}

}  // namespace sonoxa
