#pragma once

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "common/abi/XevoEngine.h"
#include "platform/thread/MainThreadCalls.h"
#include "sonoxa/app/BatchOptions.h"
#include "sonoxa/app/BatchReport.h"
#include "sonoxa/app/BatchSideOutputs.h"
#include "sonoxa/settings/Preferences.h"

namespace sonoxa {

class BatchRun;
class PluginTable;
class SongLists;
struct PreparedBatch;

// The converter without its window: the same song list and batch run (job preparation,
// queues, workers and engines), driven from the command line. The thread that runs it plays the
// GUI thread.
class BatchConversion {
  public:
    // out: what a person reads; the report goes to standard output when asked for there.
    // terminal: out is one, with bars redrawn in place, in colour unless `colour` is false.
    // stopRequested: set from a signal handler to stop the batch as the stop button does.
    BatchConversion(std::filesystem::path appFolder, Preferences preferences, std::ostream& out,
                    bool terminal, bool colour, const volatile std::sig_atomic_t& stopRequested);

    // kBatchConverted, kBatchFailed, kBatchUsageError (a report or album that would replace a
    // song or a target) or kBatchStopped.
    int run(const BatchOptions& options);

  private:
    // The command line's choices over the saved preferences.
    Preferences preferencesFor(const BatchOptions& options) const;
    // Starts the queued jobs and follows them to the batch's end or stop; true when no engine
    // could take them.
    bool convertQueued(BatchRun& run, SongLists& lists, int workers, bool quiet);
    // The ReplayGain tags of a batch that ran to its end; says which targets could not take them.
    void tagLoudness(const BatchRun& run, ReplayGain mode);
    // One timer tick's look at the batch: ends the loop once it has ended, been stopped or lost
    // every worker.
    void followBatch(BatchRun& run, bool& engineMissing);
    // The summary, the album and the report; the exit code of the batch.
    int finishOutputs(const BatchOptions& options, const SideOutputs& sideOutputs,
                      const SongLists& lists, const BatchRun& run,
                      const std::vector<SongRecord>& records);
    void addOne(SongLists& lists, const PluginTable& plugins, const std::filesystem::path& file);
    // The album of a batch whose every song was converted; the exit code of its build.
    int packAlbum(const SongLists& lists, const PreparedBatch& batch, const SideOutput& album,
                  bool allConverted);
    std::vector<SongRecord> songRecords(const SongLists& lists, const BatchRun& run,
                                        bool engineMissing) const;
    // Lists what failed and why; the exit code of the batch.
    int summarize(const std::vector<SongRecord>& songs, bool quiet);
    // Standard output when `where` is nothing.
    void writeReport(const std::optional<SideOutput>& where, const BatchOptions& options,
                     const PreparedBatch& batch, const std::vector<SongRecord>& songs);

    std::filesystem::path appFolder_;
    Preferences preferences_;
    std::ostream& out_;
    bool terminal_;
    bool colour_;
    const volatile std::sig_atomic_t& stopRequested_;

    platform::MainThreadCalls calls_;
    std::atomic<bool> converting_{false};
    bool stopped_ = false;
    // The rest belongs to the thread that runs the batch.
    SongLists* lists_ = nullptr;
    std::set<std::string> listed_;                              // paths given and listed
    std::vector<std::pair<std::string, std::string>> refused_;  // songs never listed, and why
};

}  // namespace sonoxa
