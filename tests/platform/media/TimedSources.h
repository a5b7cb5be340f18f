#pragma once

#include <string>
#include <vector>

#include "tests/platform/media/FfmpegFixtures.h"

namespace platform::media {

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
    std::string name;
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
// rate than the rest. The MPEG program stream starts at 0.5 s.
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
        {"chirp.m4a", recipe(chirp(4), {"-c:a", "aac"}), 1024, 3},
        {"guessed.dac", recipe(chirp(4, 1), {"-c:a", "aac", "-f", "adts"}), 1024, 3},
        {"late.mpg", recipe(chirp(4), {"-c:a", "mp2", "-f", "mpeg"}), 1152, 3},
    };
    return sources;
}

inline std::string timedFile(const TimedSource& source) {
    return ffmpegFixture(source.name, source.recipe);
}

}  // namespace platform::media
