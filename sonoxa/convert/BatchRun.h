#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/loudness/LoudnessMeasure.h"
#include "platform/thread/MainThreadCalls.h"
#include "sonoxa/convert/BatchLoudness.h"
#include "sonoxa/convert/ConversionHost.h"
#include "sonoxa/convert/ConversionWorkers.h"
#include "sonoxa/convert/EngineReports.h"
#include "sonoxa/convert/EngineServers.h"
#include "sonoxa/convert/JobPreparation.h"
#include "sonoxa/convert/JobQueue.h"

namespace sonoxa {

class SongLists;

// When a row's job began and ended, on the host's clock; either may be missing (a serial job
// has no start, a stopped one no end).
struct JobSpan {
    std::optional<std::chrono::steady_clock::time_point> start, end;
};

enum class JobState {
    None,              // the row was not in the batch
    Queued,            // waiting for a worker
    Running,           // a pool worker took it
    Converted,         // its target was published
    AlreadyConverted,  // a whole target was there and kept
    Failed,            // no target: it got no job, its engine failed, or the stop cut it
};

// How one row of a batch came out.
struct JobRecord {
    JobState state = JobState::None;
    // Why it got no job or why its engine failed; empty when nobody said.
    std::string reason;
    // Its engine's failure came once the batch was no longer converting: the stop ended it.
    bool endedByTheStop = false;
    JobSpan span;
    // What its engine measured of the published target, when the batch asked.
    std::optional<loudness::LoudnessMeasure> loudness{};
};

// The machinery of a batch, one for the window and the command line: the queues, the job
// preparation, the workers with their engines, the engines' reports, and every call of theirs
// carried onto the host's thread, which owns this object and `calls`. It keeps one record per
// row of the prepared list. The host keeps the converting state the workers read, and hears
// when the last pool worker of a batch has ended.
class BatchRun : private ConversionHost {
  public:
    BatchRun(const Preferences& preferences, const std::filesystem::path& appFolder,
             const platform::MountTable& mounts, platform::MainThreadCalls& calls,
             const std::atomic<bool>& converting, std::function<void()> lastWorkerEnded,
             std::function<void()> stopServers = terminateEngineServers);
    BatchRun(const BatchRun&) = delete;
    BatchRun& operator=(const BatchRun&) = delete;

    // Any worker thread: why a song must not be converted, nothing when it may.
    using SongCheck = std::function<std::optional<std::string>(const std::string& sourcePath)>;
    // Asked before each job whose row's decoder has not read its song (listed without opening,
    // or still being read); set by the host before a batch starts. None converts every job.
    void setSongCheck(SongCheck check) { songCheck_ = std::move(check); }

    JobPreparation& preparation() { return preparation_; }
    const PreparedBatch& batch() const { return preparation_.batch(); }

    // Empties the queues and prepares the shown list's jobs, whose progress and selection go to
    // `lists` from now on; 0 when the list has no song or the command no target.
    int prepare(int command, SongLists& lists);
    // Starts the workers on what prepare queued; false when a thread could not be made.
    bool start(int poolWorkers);
    // The stop button: the running jobs' servers are ended and the workers joined.
    void stop() { workers_.StopConversion(); }
    // Once the batch is over: the workers are ended and joined, their last reports still reach
    // the lists.
    void finish() { workers_.ShutdownConversion(); }
    // At exit: the workers' last calls are carried out empty while they end.
    void shutdownAtExit();
    // Once the batch ended by itself: waits for the workers to close their engines.
    void ResetEngineTable() { workers_.ResetEngineTable(); }

    // Jobs prepare queued and no worker has taken yet.
    int queuedJobs() const { return pool_.Count() + serial_.Count(); }
    int pendingJobs() const { return workers_.PendingJobs.load(); }
    int runningWorkers() const { return workers_.runningWorkers(); }
    // Of the prepared list's rows; an empty record for a row the batch did not run.
    const JobRecord& record(int row) const;
    const std::vector<JobRecord>& records() const { return records_; }
    // After a batch that ran to its end: the loudness tags the preferences ask for, written
    // into the converted targets. The targets that could not take them.
    std::vector<LoudnessTagFailure> tagLoudness(ReplayGain mode) const;

  private:
    bool isConverting() const override { return converting_.load(); }
    void reportProgress(int row, const std::string& sourcePath, int value) override;
    void selectRow(int row, bool selected) override;
    std::optional<std::string> refusalOf(const ConvertJob& job) override;
    void reportRefusal(int row, const std::string& sourcePath, const std::string& reason) override;
    void batchEnded() override;
    void waitPumping(const std::function<bool()>& done, std::chrono::milliseconds timeout) override;
    JobRecord* recordAt(int row);
    void engineReport(EngineReport& report);

    platform::MainThreadCalls& calls_;
    const std::atomic<bool>& converting_;
    const std::function<void()> lastWorkerEnded_;
    JobQueue pool_;
    JobQueue serial_;
    JobPreparation preparation_;
    ConversionWorkers workers_;
    // The host's thread only.
    SongLists* lists_ = nullptr;
    std::vector<JobRecord> records_;
    std::unordered_map<std::string, int> rowOfSong_;  // the engines name songs by path
    EngineReportSink engineReports_;
    // Written by prepare and the host before the workers start, only read while they run.
    SongCheck songCheck_;
    std::vector<bool> unreadSongs_;  // by row: its decoder has not read the song
};

}  // namespace sonoxa
