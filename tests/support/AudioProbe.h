#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace testsupport {

// What FFmpeg's libraries see in a file: its container and first audio stream.
struct AudioProbe {
    bool opened = false;
    std::string container;  // the demuxer's short name: "mp3", "wav", "asf", "rm", "aac"
    std::string codec;      // "mp3", "pcm_u8", "wmav2", "ac3", "aac"
    int sampleRate = 0;
    int channels = 0;
    std::string channelLayout;  // FFmpeg's name for it: "stereo", "3.0", "quad"
    long bitRate = 0;           // bit/s of the stream, else of the container
    double durationSeconds = 0;
    std::map<std::string, std::string> tags;  // container metadata
};

AudioProbe probeAudio(const std::filesystem::path& file);

}  // namespace testsupport
