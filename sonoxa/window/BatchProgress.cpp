/*
 * Computes a running batch's progress percentage from the rows around its position, and counts and
 * words the result from the job records.
 */
#include "sonoxa/window/BatchProgress.h"

#include <algorithm>

#include "sonoxa/convert/BatchRun.h"
#include "sonoxa/songs/SongLists.h"

namespace sonoxa {

int batchProgressPercent(SongLists& lists, int pendingJobs) {
    const int rows = lists.batchList().rowCount();
    if (rows == 0) {
        return 0;
    }
    if (rows == 1) {
        lists.ShowSongProgress(0);
        return lists.LastProgress();
    }
    // With 100 rows and 60 jobs pending the position is 40, so rows 35 to 44 are read and the 35
    // before them add 3500. If rows 35 to 39 stand at 100 and the rest at 0, the sum is 4000 and
    // the result 40.
    const int position = rows - pendingJobs;
    const int first = std::max(0, position - 5);
    const int end = std::min(position + 5, rows);
    long long sum = static_cast<long long>(first) * 100;
    for (int row = first; row < end; ++row) {
        lists.ShowSongProgress(row);
        sum += lists.SongProgress(row);
    }
    return static_cast<int>(sum / rows);
}

BatchOutcome countBatchOutcome(const std::vector<JobRecord>& records) {
    BatchOutcome outcome;
    for (const JobRecord& job : records) {
        // Jobs in states other than these and Failed count in neither total.
        outcome.converted +=
            job.state == JobState::Converted || job.state == JobState::AlreadyConverted ? 1 : 0;
        outcome.failed += job.state == JobState::Failed ? 1 : 0;
    }
    return outcome;
}

std::string batchOutcomeText(const BatchOutcome& outcome, int language) {
    const std::string converted = std::to_string(outcome.converted);
    const std::string failed = std::to_string(outcome.failed);
    return language == 0 ? converted + " converted, " + failed + " failed"
                         : "已转换 " + converted + " 首，失败 " + failed + " 首";
}

}  // namespace sonoxa
