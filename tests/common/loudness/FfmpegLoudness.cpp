/*
 * Measures loudness in two ways so that tests can compare them: by running ffmpeg's ebur128 filter
 * and reading its printed summary, and by feeding decoded PCM to LoudnessMeter. Several songs
 * given to ffmpeg are joined and measured as one programme, while the meter's helper takes a
 * single file.
 */
#include "tests/common/loudness/FfmpegLoudness.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "common/loudness/LoudnessMeter.h"
#include "platform/media/AudioTrackDecoder.h"
#include "platform/process/Process.h"

namespace loudness::test {

namespace {

namespace media = platform::media;

// The number after `label` in the summary, which is the text after its last "Summary:".
std::optional<double> summaryValue(const std::string& output, const std::string& label) {
    // Searching from the last "Summary:" on keeps out values the filter may have logged while it
    // was running.
    const auto summary = output.rfind("Summary:");
    if (summary == std::string::npos) {
        return std::nullopt;
    }
    const auto at = output.find(label, summary);
    if (at == std::string::npos) {
        return std::nullopt;
    }
    const char* start = output.c_str() + at + label.size();
    char* end = nullptr;
    // strtod skips the blanks after the label and stops at the unit. If it consumed nothing, no
    // number followed and the result is empty.
    const double value = std::strtod(start, &end);
    return end == start ? std::nullopt : std::optional(value);
}

// For two songs the graph is "[0:a][1:a]concat=n=2:v=0:a=1,ebur128=peak=true". The null output
// discards the sound, as only the log is wanted.
std::vector<std::string> ebur128Arguments(const std::vector<std::filesystem::path>& songs) {
    std::vector<std::string> arguments{"-hide_banner", "-nostats"};
    std::string graph;
    for (std::size_t i = 0; i < songs.size(); ++i) {
        arguments.insert(arguments.end(), {"-i", songs[i].string()});
        graph.append("[").append(std::to_string(i)).append(":a]");
    }
    graph.append("concat=n=").append(std::to_string(songs.size()));
    graph.append(":v=0:a=1,ebur128=peak=true");
    arguments.insert(arguments.end(), {"-filter_complex", graph, "-f", "null", "-"});
    return arguments;
}

// Keeps the file's own rate and channels and changes only the sample depth.
media::PcmFormat formatAt(const std::filesystem::path& file, int bitsPerSample) {
    media::PcmFormat format = media::soundFormatOf(file);
    format.bitsPerSample = bitsPerSample;
    return format;
}

}  // namespace

std::optional<PeerLoudness> ffmpegLoudness(const std::vector<std::filesystem::path>& songs) {
    const auto run = platform::runCapturingOutput({"/usr/bin/ffmpeg", ebur128Arguments(songs), {}});
    const auto integrated = summaryValue(run.text, "I:");
    const auto peak = summaryValue(run.text, "Peak:");
    // A failed run or a summary lacking either value gives nothing, so a caller never gets half a
    // measurement.
    if (run.exitCode != 0 || !integrated || !peak) {
        return std::nullopt;
    }
    return PeerLoudness{*integrated, *peak};
}

LoudnessMeasure measureFile(const std::filesystem::path& file, int bitsPerSample) {
    const media::PcmFormat format = formatAt(file, bitsPerSample);
    media::AudioTrackDecoder decoder(file, format);
    // The meter reads raw bytes, so it has to be given the very format the decoder delivers.
    LoudnessMeter meter(format.sampleRate, format.channels, format.bitsPerSample);
    for (auto chunk = decoder.next(); !chunk.empty(); chunk = decoder.next()) {
        meter.add(chunk);
    }
    return meter.finish();
}

// Holds the whole decoded song in memory, so it suits short test files.
std::vector<std::uint8_t> decodedPcm(const std::filesystem::path& file, int bitsPerSample) {
    media::AudioTrackDecoder decoder(file, formatAt(file, bitsPerSample));
    std::vector<std::uint8_t> pcm;
    for (auto chunk = decoder.next(); !chunk.empty(); chunk = decoder.next()) {
        pcm.insert(pcm.end(), chunk.begin(), chunk.end());
    }
    return pcm;
}

// For amplitudes, not powers: 1.0 gives 0 dB and 0.5 about -6.02 dB. Zero gives negative infinity.
double decibels(double linear) {
    return 20.0 * std::log10(linear);
}

}  // namespace loudness::test
