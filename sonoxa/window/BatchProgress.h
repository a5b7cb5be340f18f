#pragma once

#include <string>
#include <vector>

namespace sonoxa {

class SongLists;
struct JobRecord;

// The progress bar's share of a running batch, in percent, as the window's timer shows it:
// the rows of the batch's list around the batch's position are shown and summed (ten at most,
// so a tick costs the same for any list), the rows before them count as finished. A failed
// song counts 1000. An empty list gives 0.
int batchProgressPercent(SongLists& lists, int pendingJobs);

// How the songs of a batch that ran to its end came out, from its records; a kept target
// counts as converted.
struct BatchOutcome {
    int converted = 0;
    int failed = 0;
};
BatchOutcome countBatchOutcome(const std::vector<JobRecord>& records);
// "N converted, M failed" in the interface's language (0 English, else Chinese).
std::string batchOutcomeText(const BatchOutcome& outcome, int language);

}  // namespace sonoxa
