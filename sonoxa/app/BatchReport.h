#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sonoxa {

enum class SongOutcome { Converted, Skipped, Failed, Stopped };

// One song of a batch as the report tells it.
struct SongRecord {
    std::string source;
    std::optional<std::string> target;  // none for a song that got no target
    SongOutcome outcome = SongOutcome::Failed;
    std::string reason;  // why it failed or was skipped; empty otherwise
    double seconds = 0;  // from its job's start to its end; 0 for one that never ran
    std::uint64_t inputBytes = 0;
    std::uint64_t outputBytes = 0;
};

// The report as JSON (docs/batch-report.schema.json): the target, the output folder, whether
// the batch was stopped, and one record per song in the order they were given. Texts that are
// not UTF-8 (a Linux path may be any bytes) carry U+FFFD in place of each stray byte.
std::string batchReportJson(std::string_view target, std::string_view outputFolder, bool stopped,
                            const std::vector<SongRecord>& songs);

// "\"text\"" with JSON's escapes.
std::string jsonString(std::string_view text);

}  // namespace sonoxa
