#pragma once

#include <cstdint>
#include <filesystem>

#include "platform/ProgressListener.h"

namespace wav2mp3 {

// The bit rate the clip maker cuts by: 6000 bytes of MP3 per second.
inline constexpr int kClipKbitPerSecond = 48;

struct Mp3Written {
    double seconds = 0;
    int kbitPerSecond = 0;
    std::uint64_t bytes = 0;
};

// Where the MP3 of `wav` goes: beside it, with the extension .mp3.
std::filesystem::path mp3PathFor(const std::filesystem::path& wav);

// Encodes one WAV file to a 48 kbit/s constant bit rate MP3. The MP3 appears only once it is
// complete. Throws platform::media::MediaError (the WAV or the encoder) or platform::FileError (the
// MP3), naming the file, and then leaves no MP3.
Mp3Written encodeWavToMp3(const std::filesystem::path& wav, const std::filesystem::path& mp3,
                          platform::ProgressListener& progress);

}  // namespace wav2mp3
