/*
 * Wraps the engine's C interface for the tests: it fills job records, takes an engine through its
 * full call sequence, collects the reports it sends and lists folders. Reports reach ReportLog
 * through a registered callback that carries the object as its context, are decoded there and are
 * stored under a mutex.
 */
#include "tests/components/engine/EngineHarness.h"

#include <algorithm>
#include <cstring>

namespace xevo::test {

ConvertJob makeJob(const std::filesystem::path& source, const std::filesystem::path& target,
                   int targetType, int sampleRate, int channels, int bitsPerSample, int bitRate,
                   const std::string& tagText) {
    ConvertJob job{};
    job.bitRate = static_cast<std::uint32_t>(bitRate);
    job.sampleRate = static_cast<std::uint32_t>(sampleRate);
    job.channels = static_cast<std::uint16_t>(channels);
    job.bitsPerSample = static_cast<std::uint16_t>(bitsPerSample);
    job.targetType = static_cast<std::uint16_t>(targetType);
    job.marker = 1;
    // Copying at most size - 1 bytes into the zeroed record keeps a null at the end; longer text
    // is cut without notice.
    std::strncpy(job.sourcePath, source.c_str(), sizeof job.sourcePath - 1);
    std::strncpy(job.targetPath, target.c_str(), sizeof job.targetPath - 1);
    std::strncpy(job.tagText, tagText.c_str(), sizeof job.tagText - 1);
    return job;
}

ReportLog::ReportLog() {
    SetXevoReportSink(&ReportLog::receive, this);
}

ReportLog::~ReportLog() {
    // Clears the sink whoever set it, so the lifetimes of two logs should not overlap.
    SetXevoReportSink(nullptr, nullptr);
}

// The meaning of cbData depends on the kind of report: the percentage itself for progress, the
// byte count of the data for a failure.
void ReportLog::receive(void* context, const XevoCopyData* message) {
    auto& log = *static_cast<ReportLog*>(context);
    const auto* data = static_cast<const char*>(message->lpData);
    const std::lock_guard lock(log.mutex_);
    if (message->dwData == XEVO_REPORT_PROGRESS) {
        log.progress_.push_back({data, static_cast<int>(message->cbData)});
    } else if (message->dwData == XEVO_REPORT_FAILURE) {
        // A failure holds source and reason, each ended by a null: "a.mp3" with "cut short" takes
        // 5 + 1 + 9 + 1 = 16 bytes.
        std::string source(data, message->cbData);
        const auto end = source.find('\0');
        std::string reason = end == std::string::npos ? std::string() : source.substr(end + 1);
        source.resize(std::min(end, source.size()));
        // Exactly one null, in last place. Without any null in the data the reason stays empty and
        // the report counts as malformed.
        const bool wellFormed = !reason.empty() && reason.find('\0') == reason.size() - 1;
        if (wellFormed) {
            reason.pop_back();
        }
        log.failures_.push_back({source, reason, wellFormed});
    }
}

std::vector<ReportLog::Progress> ReportLog::progress() const {
    const std::lock_guard lock(mutex_);
    // Returns a copy, so callers can walk it while further reports arrive.
    return progress_;
}

std::vector<ReportLog::Failure> ReportLog::failures() const {
    const std::lock_guard lock(mutex_);
    return failures_;
}

// Returns -100 when no engine could be created and -101 when SetJob refused the record, otherwise
// the result of Init or Run. Finish is called even after a failed Init.
int runJob(const ConvertJob& job) {
    XevoObj* engine = nullptr;
    if (CreateXevoObj(&engine) == 0 || engine == nullptr) {
        return -100;
    }
    int result = engine->ops->Init(engine);
    if (result >= 0) {
        result = engine->ops->SetJob(engine, &job) == 0 ? engine->ops->Run(engine) : -101;
    }
    engine->ops->Finish(engine);
    DeleteXevoObj(engine);
    return result;
}

std::set<std::string> filesIn(const std::filesystem::path& folder) {
    std::set<std::string> names;
    std::error_code error;
    // With the error code overload a missing folder gives an empty set instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

}  // namespace xevo::test
