#pragma once

#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "common/abi/XevoEngine.h"

namespace xevo::test {

ConvertJob makeJob(const std::filesystem::path& source, const std::filesystem::path& target,
                   int targetType, int sampleRate, int channels, int bitsPerSample, int bitRate,
                   const std::string& tagText = {});

// Collects what the engine reports while it is the process's sink; any thread may report.
class ReportLog {
  public:
    struct Progress {
        std::string source;
        int percent;
    };
    struct Failure {
        std::string source;
        std::string reason;
        bool wellFormed;  // two NUL-terminated strings filling exactly cbData bytes
    };

    ReportLog();
    ~ReportLog();
    ReportLog(const ReportLog&) = delete;
    ReportLog& operator=(const ReportLog&) = delete;

    std::vector<Progress> progress() const;
    std::vector<Failure> failures() const;

  private:
    static void receive(void* context, const XevoCopyData* message);

    mutable std::mutex mutex_;
    std::vector<Progress> progress_;  // guarded by mutex_
    std::vector<Failure> failures_;   // guarded by mutex_
};

// One job the way a converter worker does it: create, Init, SetJob, Run, Finish, delete.
// Returns Run's result, or the failing step's.
int runJob(const ConvertJob& job);

// Everything in the folder, hidden files included.
std::set<std::string> filesIn(const std::filesystem::path& folder);

}  // namespace xevo::test
