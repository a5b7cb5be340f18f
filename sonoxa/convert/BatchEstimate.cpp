/*
 * Foretells the size and duration of a batch and words it for display. describeBatch() fills in
 * what the settings alone decide; estimateBatch() starts from that and adds the figures that need
 * the songs. The chain is total playing time, times bit rate, giving bytes, divided by the
 * target's speed, giving seconds of work. Both read the format through formatEntry() and the
 * quality through scaledQuality(), so the text shown and the numbers come from the same settings.
 */
#include "sonoxa/convert/BatchEstimate.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>

#include "common/cue/CueDisc.h"
#include "sonoxa/settings/OutputFormats.h"
#include "sonoxa/settings/Preferences.h"
#include "sonoxa/settings/TargetBitRate.h"
#include "sonoxa/settings/TargetQuality.h"

namespace sonoxa {

namespace {

constexpr double kMegabyte = 1048576.0;
constexpr double kLongestSong = 31.0 * 24 * 3600;

// "%.2f" followed by the unit.
std::string twoDecimals(double value, const char* unit) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    return std::string(text) + unit;
}

const char* typeName(TargetType target) {
    switch (target) {
        case TargetType::Wav:
            return "Wave";
        case TargetType::Mp3:
            return "Mp3";
        case TargetType::Ra:
            return "Ra";
        case TargetType::Wma:
            return "Wma";
        case TargetType::Dac:
            return "Dac";
        case TargetType::Flac:
            return "Flac";
        case TargetType::Alac:
            return "Alac";
        case TargetType::Opus:
            return "Opus";
        case TargetType::Vorbis:
            return "Vorbis";
        case TargetType::Aac:
            return "Aac";
    }
    return "";
}

// The stored format entry of the target, kept inside its table.
std::size_t formatEntry(TargetType target, const Preferences& preferences) {
    const int entries = static_cast<int>(formatTable(target).size());
    return static_cast<std::size_t>(std::clamp(preferences.formatIndex(target), 0, entries - 1));
}

// The quality on the target's own scale a batch asks for; none for a format entry's.
std::optional<int> scaledQuality(TargetType target, const Preferences& preferences) {
    if (const TargetSettings* scaled = preferences.scaledSettings(target)) {
        return qualityScale(target) ? std::optional(scaled->quality) : std::nullopt;
    }
    return target == TargetType::Mp3 ? preferences.mp3Vbr : std::nullopt;
}

// "level 5", "128 kbit/s", "q 5", "VBR -V 2".
std::string qualityText(TargetType target, int quality) {
    const std::string number = std::to_string(quality);
    switch (target) {
        case TargetType::Flac:
            return "level " + number;
        case TargetType::Vorbis:
            return "q " + number;
        case TargetType::Mp3:
            return "VBR -V " + number;
        default:
            return number + " kbit/s";
    }
}

// In kbit/s. MP3 takes the scaled way only while a VBR quality is set, otherwise its format entry
// gives the rate. A scaled target without a quality scale still goes that way, with 0 for the
// quality.
int batchBitRate(TargetType target, const AudioFormat& format, const Preferences& preferences) {
    const auto quality = scaledQuality(target, preferences);
    if (quality || isScaledTarget(target)) {
        return scaledBitRate(target, format, quality.value_or(0));
    }
    return targetBitRate(target, format, preferences.outWmaProfile);
}

}  // namespace

// Megabytes of output written per second of work, since estimateBatch() divides the final size by
// it: 65 MB of WAV at 6.5 count as 10 seconds. A higher figure means a shorter estimate.
double engineSpeed(TargetType target) {
    switch (target) {
        case TargetType::Wav:
            return 6.5;
        case TargetType::Mp3:
            return 1.0;
        case TargetType::Ra:
            return 2.5;
        case TargetType::Wma:
            return 2.0;
        case TargetType::Dac:
            return 0.7;
        // Measured by bench/estimate_speed.sh beside the five above, scaled by how much faster
        // those five ran there than when they were set, so all ten share one calibration.
        case TargetType::Flac:
            return 10.7;
        case TargetType::Alac:
            return 9.8;
        case TargetType::Opus:
            return 1.2;
        case TargetType::Vorbis:
            return 1.1;
        case TargetType::Aac:
            return 0.7;
    }
    return 1.0;
}

BatchEstimate describeBatch(std::size_t songs, TargetType target, const Preferences& preferences) {
    BatchEstimate estimate;
    estimate.mode = preferences.isMultiThread ? "Hyper-Threading CPU Support" : "Single-Threading";
    estimate.songs = std::to_string(songs);
    const auto entries = formatTable(target);
    estimate.outputPath = preferences.outputFolder(target);
    estimate.type = typeName(target);
    // A WMA profile, when one is set, takes the place of the table entry here, just as it is
    // handed to targetBitRate() for the size.
    estimate.quality = target == TargetType::Wma && !preferences.outWmaProfile.empty()
                           ? preferences.outWmaProfile
                           : entries[formatEntry(target, preferences)];
    if (const auto quality = scaledQuality(target, preferences)) {
        estimate.quality += ", " + qualityText(target, *quality);
    }
    return estimate;
}

BatchEstimate estimateBatch(const std::vector<std::string>& songs, TargetType target,
                            const Preferences& preferences, const std::vector<double>& durations) {
    BatchEstimate estimate = describeBatch(songs.size(), target, preferences);
    double original = 0;
    double seconds = 0;
    for (std::size_t at = 0; at < songs.size(); ++at) {
        original += static_cast<double>(cue::songBytes(songs[at]));
        // A broken header may claim any length: none counts past a month.
        const double duration = at < durations.size() ? durations[at] : 0.0;
        seconds += std::isfinite(duration) ? std::clamp(duration, 0.0, kLongestSong) : 0.0;
    }
    // The limit itself still counts as kilobytes: exactly 1048576 bytes show as "1024.00KB".
    estimate.originalSize = original <= kMegabyte ? twoDecimals(original / 1024, "KB")
                                                  : twoDecimals(original / kMegabyte, "MB");

    const AudioFormat format =
        parseFormat(target, formatTable(target)[formatEntry(target, preferences)]);
    // One kbit/s is 125 bytes a second. A song of 240 seconds at 128 kbit/s gives 128 * 125 * 240
    // = 3840000 bytes, shown as "3.66 MB".
    const double bytes = batchBitRate(target, format, preferences) * 125.0 * seconds;
    estimate.finalSize = twoDecimals(bytes / kMegabyte, " MB");
    // Fractions of a second are dropped, so those 3.66 MB at the MP3 speed of 1.0 show as
    // 00:00:03. For 3725 seconds the divisions below give 1 hour, 62 % 60 = 2 minutes and 5
    // seconds; hours are not wrapped into days.
    const auto wholeSeconds = static_cast<long>(bytes / kMegabyte / engineSpeed(target));
    char time[64];
    std::snprintf(time, sizeof time, "%02ld:%02ld:%02ld   h:m:s", wholeSeconds / 3600,
                  wholeSeconds / 60 % 60, wholeSeconds % 60);
    estimate.time = time;
    return estimate;
}

}  // namespace sonoxa
