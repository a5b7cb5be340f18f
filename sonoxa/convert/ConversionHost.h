#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "common/abi/ConvertJob.h"

namespace sonoxa {

// What the workers need of the main window. The calls marked "worker thread" carry the work
// onto the GUI thread and wait for it there, as a synchronous window message did.
class ConversionHost {
  public:
    virtual ~ConversionHost() = default;

    // Any thread, without a lock: the converting state workers read before every job.
    virtual bool isConverting() const = 0;
    // Worker thread: the job of the row has come this far (SetSongProgress of the song lists).
    virtual void reportProgress(int row, const std::string& sourcePath, int value) = 0;
    // Worker thread, before the job runs: why its song must not be converted (a song listed
    // without opening that no decoder opens as sound); nothing to convert it.
    virtual std::optional<std::string> refusalOf(const ConvertJob& job) = 0;
    // Worker thread: the job's row failed for `reason` without running.
    virtual void reportRefusal(int row, const std::string& sourcePath,
                               const std::string& reason) = 0;
    // Worker thread: selects and focuses the row of the list the batch came from, or clears
    // its selected state.
    virtual void selectRow(int row, bool selected) = 0;
    // Worker thread: the last pool worker of a batch has ended. Queues the batch's end for the
    // GUI thread (the window's command 51007) and returns at once.
    virtual void batchEnded() = 0;
    // GUI thread: waits until done() or the timeout, carrying out the workers' calls meanwhile
    // so a worker waiting on the GUI thread can finish.
    virtual void waitPumping(const std::function<bool()>& done,
                             std::chrono::milliseconds timeout) = 0;
};

}  // namespace sonoxa
