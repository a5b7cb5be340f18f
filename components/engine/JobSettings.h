#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/abi/ConvertJob.h"
#include "common/abi/TargetType.h"

namespace xevo {

using TargetType = sonoxa::TargetType;

// One job as the engine library hands it to its server: the library builds it from the
// converter's record, the server from its command line. Both ends validate alike.
struct JobSettings {
    std::string sourcePath;
    std::string targetPath;  // what the server writes: the library's temporary file
    TargetType targetType = TargetType::Wav;
    int sampleRate = 0;
    int channels = 0;
    int bitsPerSample = 0;
    int bitRate = 0;  // kbit/s; per channel for DAC
    std::string tagText;
    std::uint16_t options = 0;  // CONVERT_JOB_* bits
    int normalizeLoudness = 0;  // tenths of a LU below 0 LUFS; 0: none

    bool verifies() const { return (options & CONVERT_JOB_VERIFY) != 0; }
    bool readsChineseTexts() const { return (options & CONVERT_JOB_CHINESE_TEXTS) != 0; }
    bool measuresLoudness() const { return (options & CONVERT_JOB_MEASURE_LOUDNESS) != 0; }
    std::optional<double> normalizeLufs() const {
        return normalizeLoudness != 0 ? std::optional(-normalizeLoudness / 10.0) : std::nullopt;
    }

    // The server's arguments, in the order fromArguments reads them.
    std::vector<std::string> toArguments() const;
    // Empty when the values are not a job the server can do.
    static std::optional<JobSettings> fromArguments(const std::vector<std::string>& arguments);
    // Empty when a string is unterminated or empty, a value is out of range or an option unknown.
    static std::optional<JobSettings> fromRecord(const ConvertJob& job);

    bool valid() const;
};

}  // namespace xevo
