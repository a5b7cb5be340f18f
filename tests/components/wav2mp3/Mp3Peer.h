#pragma once

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace wav2mp3::test {

// A WAV made by ffmpeg, copied from the shared test media: 440 Hz at half scale on the left (or
// only) channel, 660 Hz at a fifth on the right, so a lost or swapped channel shows. codec:
// pcm_s16le or pcm_u8.
void makeToneWav(const std::filesystem::path& wav, int sampleRate, int channels,
                 const std::string& codec, double seconds);

// What ffprobe, the peer, sees in an MP3: the stream and where each frame lies.
struct Mp3Probe {
    std::string codec;
    int sampleRate = 0;
    int channels = 0;
    long bitRate = 0;
    std::vector<std::uint64_t> framePositions;
    std::vector<std::uint64_t> frameSizes;
};
Mp3Probe probeMp3(const std::filesystem::path& mp3);

// The lame tool, the other peer, encoding the WAV with these options; false when it fails.
bool encodeWithLame(const std::filesystem::path& wav, const std::filesystem::path& mp3,
                    const std::vector<std::string>& options);

// ffmpeg's decoding of the MP3 as a 16-bit WAV beside it.
std::filesystem::path decodeMp3(const std::filesystem::path& mp3);

// One channel of a WAV: its loudness (sum of squared 16-bit samples per second, so a resampled
// copy compares with its original) and the share of it that lies at the tone it should carry.
struct ChannelSound {
    double energyPerSecond = 0;
    double toneShare = 0;
};
// Each channel is measured at the tone makeToneWav puts on it.
std::vector<ChannelSound> channelSounds(const std::filesystem::path& wav);

std::set<std::string> namesIn(const std::filesystem::path& folder);

}  // namespace wav2mp3::test
