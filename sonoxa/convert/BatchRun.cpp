/*
 * Runs one batch between the host's thread and the workers. prepare fills the queues and one
 * record per row, start releases the workers, and their callbacks and the engines' reports then
 * update records and lists. These updates go through calls_, so records_ and lists_ need no lock.
 * A record's reason or loudness comes from the engine's report, its final state from
 * reportProgress. tagLoudness later reads the records together with the prepared target paths, so
 * it must run before the next prepare.
 */
#include "sonoxa/convert/BatchRun.h"

#include <utility>

#include "common/loudness/LoudnessLine.h"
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
      workers_(pool_, serial_, *this, std::move(stopServers)),
      engineReports_(calls, [this](EngineReport& report) { engineReport(report); }) {}

int BatchRun::prepare(int command, SongLists& lists) {
    pool_.Clear();
    serial_.Clear();
    lists_ = &lists;
    const int prepared = preparation_.PrepareJobs(command, lists);
    const SongRows& rows = lists.batchList();
    // Every row starts as Queued, and the loops below correct those that got no job. When nothing
    // was prepared there are no records, and record() then answers with the empty one for every
    // row.
    records_.assign(static_cast<std::size_t>(prepared != 0 ? rows.rowCount() : 0),
                    JobRecord{JobState::Queued, {}, false, {}});
    rowOfSong_.clear();
    unreadSongs_.assign(records_.size(), false);
    for (int row = 0; row < static_cast<int>(records_.size()); ++row) {
        // Should a path occur twice, emplace keeps the first row: with the same path in rows 2 and
        // 5, reports go to row 2.
        rowOfSong_.emplace(rows.songPath(row), row);
        unreadSongs_[static_cast<std::size_t>(row)] = rows.details(row) != RowDetails::Read;
    }
    const PreparedBatch& batch = preparation_.batch();
    for (const auto& skipped : batch.skipped) {
        if (JobRecord* job = recordAt(skipped.row)) {
            *job = {JobState::Failed, skipped.reason, false, {}};
        }
    }
    for (const int row : batch.alreadyConverted) {
        if (JobRecord* job = recordAt(row)) {
            job->state = JobState::AlreadyConverted;
        }
    }
    return prepared;
}

bool BatchRun::start(int poolWorkers) {
    // The count must be set before a worker exists, since workers count it down and batchEnded
    // takes 0 as the end of the batch.
    workers_.PendingJobs.store(queuedJobs());
    return workers_.StartWorkers(poolWorkers) != 0;
}

void BatchRun::shutdownAtExit() {
    // Cleared first, because ending the workers still carries out their calls, and these return
    // early once there are no lists.
    lists_ = nullptr;
    workers_.ShutdownConversion();
}

const JobRecord& BatchRun::record(int row) const {
    static const JobRecord none;
    return row >= 0 && row < static_cast<int>(records_.size())
               ? records_[static_cast<std::size_t>(row)]
               : none;
}

JobRecord* BatchRun::recordAt(int row) {
    return row >= 0 && row < static_cast<int>(records_.size())
               ? &records_[static_cast<std::size_t>(row)]
               : nullptr;
}

void BatchRun::reportProgress(int row, const std::string& sourcePath, int value) {
    // The lambda may capture by reference because the worker waits here until the host's thread
    // has run it.
    calls_.call([&] {
        if (lists_ == nullptr) {
            return;
        }
        // Only a value that ends the job touches the record; a value in between goes to the list
        // alone.
        if (JobRecord* job = recordAt(row); job != nullptr && progressEnded(value)) {
            job->state = value == kProgressConverted ? JobState::Converted : JobState::Failed;
            job->span.end = std::chrono::steady_clock::now();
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
        if (JobRecord* job = recordAt(row); job != nullptr && selected && !job->span.start) {
            job->state = JobState::Running;
            job->span.start = std::chrono::steady_clock::now();
        }
        lists_->selectBatchRow(row, selected);
    });
}

std::optional<std::string> BatchRun::refusalOf(const ConvertJob& job) {
    // A negative row becomes a huge index here and fails the range check below. This runs on the
    // worker itself, not through calls_, so it may read only what stays unchanged while workers
    // run.
    const auto row = static_cast<std::size_t>(job.row);
    if (!songCheck_ || row >= unreadSongs_.size() || !unreadSongs_[row]) {
        return std::nullopt;
    }
    return songCheck_(job.sourcePath);
}

void BatchRun::reportRefusal(int row, const std::string& sourcePath, const std::string& reason) {
    calls_.call([&] {
        JobRecord* job = recordAt(row);
        if (lists_ == nullptr || job == nullptr) {
            return;
        }
        // The reason is stored before reportProgress marks the row as failed, so a failed state
        // never shows up ahead of its reason.
        job->reason = reason;
        lists_->batchList().setReason(row, reason);
    });
    reportProgress(row, sourcePath, kProgressFailed);
}

void BatchRun::engineReport(EngineReport& report) {
    // Engines know no row numbers, so the path leads back to the row; a report on a song outside
    // this batch is dropped.
    const auto found = rowOfSong_.find(report.source);
    if (lists_ == nullptr || found == rowOfSong_.end()) {
        return;
    }
    JobRecord* job = recordAt(found->second);
    if (report.loudness && job != nullptr) {
        job->loudness = loudness::parseLoudnessLine(*report.loudness);
    } else if (report.failed && job != nullptr) {
        job->reason = std::move(*report.failed);
        // Read as the report is handled: a failure arriving after the host left the converting
        // state is put down to the stop.
        job->endedByTheStop = !converting_.load();
        lists_->batchList().setReason(found->second, job->reason);
    } else if (report.progress && converting_.load() && *report.progress >= 0 &&
               *report.progress <= kProgressConverted) {
        // Even a full value changes only the list here; the record waits for the worker's own
        // result after the engine has run.
        lists_->SetSongProgress(report.source, *report.progress);
    }
}

std::vector<LoudnessTagFailure> BatchRun::tagLoudness(ReplayGain mode) const {
    std::vector<MeasuredSong> songs;
    const PreparedBatch& prepared = batch();
    for (std::size_t row = 0; row < records_.size(); ++row) {
        const JobRecord& job = records_[row];
        // Rows kept from an earlier conversion are passed over, as no engine measured them in this
        // batch. The row indexes both records_ and targetPaths.
        if (job.state == JobState::Converted && job.loudness && lists_ != nullptr &&
            row < prepared.targetPaths.size()) {
            songs.push_back({static_cast<int>(row),
                             lists_->batchList().songPath(static_cast<int>(row)),
                             prepared.targetPaths[row], *job.loudness});
        }
    }
    return tagBatchLoudness(songs, prepared.target, mode);
}

// Posted rather than called, so the worker does not wait and can go on to mark itself as ended. A
// stop sets the pending count to 0 too, so the host may also be told of the end after a stop.
void BatchRun::batchEnded() {
    // A worker of the batch before may end late, after the next batch began: its end is that
    // batch's only once every job of it is done.
    calls_.post([this] {
        if (workers_.PendingJobs.load() == 0) {
            lastWorkerEnded_();
        }
    });
}

void BatchRun::waitPumping(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    calls_.pumpUntil(done, std::chrono::steady_clock::now() + timeout);
}

}  // namespace sonoxa
