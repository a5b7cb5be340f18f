/*
 * Carries a conversion job between three forms: the converter's fixed-size record, the JobSettings
 * value and the list of strings on the server's command line. fromRecord and fromArguments build a
 * value and return it only if valid() accepts it, so both ends apply the same checks; toArguments
 * writes without checking. The strings are told apart by position alone, so toArguments,
 * fromArguments and kArgumentCount must change together.
 */
#include "components/engine/JobSettings.h"

#include <charconv>
#include <cstring>
#include <limits>
#include <string_view>

#include "components/engine/TargetQuality.h"

namespace xevo {

namespace {

constexpr std::size_t kArgumentCount = 10;
// Wider than any rate the formats offer, narrow enough that no encoder sees nonsense.
constexpr int kLowestRate = 8000;
constexpr int kHighestRate = 192000;
constexpr int kHighestBitRate = 640;
// Enough for 7.1; the lossless targets keep 24 bits.
constexpr int kMostChannels = 8;

// A field with no NUL within its size is refused instead of being read past its end. An empty
// field gives an empty string: valid() refuses that for a path but takes it as blank settings for
// the tag text.
std::optional<std::string> terminated(const char* field, std::size_t size) {
    const auto* end = static_cast<const char*>(std::memchr(field, '\0', size));
    if (end == nullptr) {
        return std::nullopt;
    }
    return std::string(field, end);
}

// The whole text must be one decimal int: "44100" passes, while "", "44100 ", "+5" and a number
// too large for int give nothing. A minus sign is read, so the range checks are left to the
// caller.
std::optional<int> number(std::string_view text) {
    int value = 0;
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), value);
    if (parsed.ec != std::errc{} || parsed.ptr != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

// The five older targets take the converter's format entries as they are; the newer ones (and
// MP3 at a VBR quality) take 0 for "as the source".
bool JobSettings::valid() const {
    // Both builders cast a raw number to TargetType, so the value may name no target until this
    // range test has passed.
    const int type = static_cast<int>(targetType);
    if (sourcePath.empty() || targetPath.empty() || type < 2 ||
        type > static_cast<int>(TargetType::Aac) || (options & ~CONVERT_JOB_KNOWN_OPTIONS) != 0 ||
        normalizeLoudness < 0 || normalizeLoudness > CONVERT_JOB_MOST_NORMALIZE) {
        return false;
    }
    // Tests for absence, not for zero: 0 is a proper answer for targets without a scale.
    const auto quality = targetQuality(targetType, tagText);
    if (!quality) {
        return false;
    }
    const bool mp3Vbr = targetType == TargetType::Mp3 && *quality != kMp3ConstantBitRate;
    // Relies on the numbering of TargetType: whatever lies above Dac gets the looser rules, so a
    // new target's place in the enum picks its checks.
    if (type > static_cast<int>(TargetType::Dac) || mp3Vbr) {
        return (sampleRate == 0 || (sampleRate >= kLowestRate && sampleRate <= kHighestRate)) &&
               channels >= 0 && channels <= (mp3Vbr ? 2 : kMostChannels) &&
               (bitsPerSample == 0 || bitsPerSample == 16 || bitsPerSample == 24) && bitRate >= 0 &&
               bitRate <= kHighestBitRate;
    }
    // For WAV the bit rate is not looked at, whatever it holds.
    const bool needsBitRate = targetType != TargetType::Wav;
    return sampleRate >= kLowestRate && sampleRate <= kHighestRate &&
           (channels == 1 || channels == 2) && (bitsPerSample == 8 || bitsPerSample == 16) &&
           (!needsBitRate || (bitRate > 0 && bitRate <= kHighestBitRate));
}

std::vector<std::string> JobSettings::toArguments() const {
    return {sourcePath,
            targetPath,
            std::to_string(static_cast<int>(targetType)),
            std::to_string(sampleRate),
            std::to_string(channels),
            std::to_string(bitsPerSample),
            std::to_string(bitRate),
            tagText,
            std::to_string(options),
            std::to_string(normalizeLoudness)};
}

std::optional<JobSettings> JobSettings::fromArguments(const std::vector<std::string>& arguments) {
    // Guards the fixed indexes below.
    if (arguments.size() != kArgumentCount) {
        return std::nullopt;
    }
    const auto type = number(arguments[2]);
    const auto rate = number(arguments[3]);
    const auto channels = number(arguments[4]);
    const auto bits = number(arguments[5]);
    const auto bitRate = number(arguments[6]);
    const auto options = number(arguments[8]);
    const auto normalize = number(arguments[9]);
    // The options are bounded before they are narrowed to 16 bits; 65536 would otherwise become 0
    // and pass as a job without options.
    if (!type || !rate || !channels || !bits || !bitRate || !options || *options < 0 ||
        *options > std::numeric_limits<std::uint16_t>::max() || !normalize) {
        return std::nullopt;
    }
    JobSettings job{arguments[0], arguments[1], static_cast<TargetType>(*type),
                    *rate,        *channels,    *bits,
                    *bitRate,     arguments[7], static_cast<std::uint16_t>(*options),
                    *normalize};
    return job.valid() ? std::optional(std::move(job)) : std::nullopt;
}

std::optional<JobSettings> JobSettings::fromRecord(const ConvertJob& record) {
    auto source = terminated(record.sourcePath, sizeof record.sourcePath);
    auto target = terminated(record.targetPath, sizeof record.targetPath);
    auto tags = terminated(record.tagText, sizeof record.tagText);
    if (!source || !target || !tags) {
        return std::nullopt;
    }
    JobSettings job{std::move(*source),
                    std::move(*target),
                    static_cast<TargetType>(record.targetType),
                    static_cast<int>(record.sampleRate),
                    record.channels,
                    record.bitsPerSample,
                    static_cast<int>(record.bitRate),
                    std::move(*tags),
                    record.options,
                    record.normalizeLoudness};
    // A rate beyond int turns negative above, and valid() refuses it.
    return job.valid() ? std::optional(std::move(job)) : std::nullopt;
}

}  // namespace xevo
