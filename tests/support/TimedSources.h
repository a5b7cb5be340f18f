#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace testsupport {

inline constexpr int kTimedRate = 44100;

// A chirp in each channel, one rising, one falling, after `silence` seconds without sound: no
// stretch of it sounds like another, so sound from the wrong place or channel does not pass
// for the right one.
inline std::string chirp(double seconds, double silence = 0.0) {
    std::string gate = "gte(t\\," + std::to_string(silence) + ")*";
    std::string filter = "aevalsrc=";
    filter.append(gate).append("0.5*sin(2*PI*(200+300*t)*t)|");
    filter.append(gate).append("0.4*sin(2*PI*(700-100*t)*t):s=");
    filter.append(std::to_string(kTimedRate)).append(":d=").append(std::to_string(seconds));
    return filter;
}

// A song whose positions are checked, and what its codec allows.
struct TimedSource {
    std::string name;                 // its file in the shared test media
    std::vector<std::string> recipe;  // the ffmpeg tool's arguments
    int frameSamples;  // samples per coded frame: how far a declared length may be off
    // Largest difference, in 16-bit steps, between sound decoded after a seek and the same
    // sound decoded from the start. Lossy decoders work in floating point, dithered down to
    // 16 bits; the dither's noise starts afresh at a seek.
    int tolerance;
};

// Four seconds of chirps in every kind of file the positions are checked in: 16-bit sources
// (exact), MP3 with the Info frame that declares its length, and files whose length FFmpeg
// only guesses from the first frame's bit rate: an MP3 without that frame and a raw ADTS
// stream, both starting with a second of silence that their encoders make at a far lower
// rate than the rest. The MPEG program stream starts at 0.5 s. The AAC files leave out noise
// substitution, which FFmpeg's encoder uses by default: the decoder makes that noise up from a
// random sequence a seek restarts, so no decoder can match it sample for sample.
inline const std::vector<TimedSource>& timedSources() {
    const auto recipe = [](const std::string& filter, std::vector<std::string> encoding) {
        encoding.insert(encoding.begin(), {"-f", "lavfi", "-i", filter});
        return encoding;
    };
    static const std::vector<TimedSource> sources = {
        {"chirp.wav", recipe(chirp(4), {"-c:a", "pcm_s16le"}), 1, 0},
        {"chirp.flac", recipe(chirp(4), {"-c:a", "flac", "-sample_fmt", "s16"}), 4608, 0},
        {"cbr.mp3", recipe(chirp(4), {"-c:a", "libmp3lame", "-b:a", "128k"}), 1152, 3},
        {"guessed.mp3",
         recipe(chirp(4, 1), {"-c:a", "libmp3lame", "-q:a", "2", "-write_xing", "0"}), 1152, 3},
        {"chirp.ogg", recipe(chirp(4), {"-c:a", "libvorbis"}), 2048, 3},
        {"chirp.m4a", recipe(chirp(4), {"-c:a", "aac", "-aac_pns", "0"}), 1024, 3},
        {"guessed.dac", recipe(chirp(4, 1), {"-c:a", "aac", "-aac_pns", "0", "-f", "adts"}), 1024,
         3},
        {"late.mpg", recipe(chirp(4), {"-c:a", "mp2", "-f", "mpeg"}), 1152, 3},
    };
    return sources;
}

// Largest difference between `part` and `whole` from sample `from` on.
inline int largestDifference(const std::vector<std::int16_t>& whole, std::size_t from,
                             const std::vector<std::int16_t>& part) {
    int largest = 0;
    for (std::size_t i = 0; i < part.size() && from + i < whole.size(); ++i) {
        largest = std::max(largest, std::abs(part[i] - whole[from + i]));
    }
    return largest;
}

// Whether `part` is the sound `whole` has from a frame (of `channels` samples) at most `slack`
// frames from frame `at`, within `tolerance`.
inline bool foundNear(const std::vector<std::int16_t>& whole, const std::vector<std::int16_t>& part,
                      int channels, long at, long slack, int tolerance) {
    for (long frame = std::max(at - slack, 0L); frame <= at + slack; ++frame) {
        const auto from = static_cast<std::size_t>(frame * channels);
        if (from + part.size() <= whole.size() &&
            largestDifference(whole, from, part) <= tolerance) {
            return true;
        }
    }
    return false;
}

}  // namespace testsupport
