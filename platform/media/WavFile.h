#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>

#include "platform/media/MediaError.h"
#include "platform/media/PcmFormat.h"

namespace platform::media {

// Streams PCM into a RIFF WAVE file. The sizes in the header are written by finish();
// a writer destroyed without finish() removes its file, so no half-written WAV survives.
class WavWriter {
  public:
    // Throws MediaError when the file cannot be created.
    WavWriter(const std::filesystem::path& file, PcmFormat format);
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // bytes holds whole sample frames in the writer's format. Throws MediaError on a write error.
    void write(std::span<const std::uint8_t> bytes);
    // Completes the header and closes the file; trailingChunks (whole RIFF chunks, such as a
    // LIST of tags) follow the sound. Throws MediaError on a write error.
    void finish(std::span<const std::uint8_t> trailingChunks = {});

    std::uint64_t dataBytes() const { return dataBytes_; }

  private:
    std::filesystem::path file_;
    PcmFormat format_;
    std::ofstream out_;
    std::uint64_t dataBytes_ = 0;
    bool finished_ = false;
};

// Reads the PCM of a RIFF WAVE file (plain or extensible PCM, 8 or 16 bits, mono or stereo). Chunks
// it does not need are skipped; a data size that runs past the end of the file is cut to what is
// there.
class WavReader {
  public:
    // Throws MediaError with a clear sentence when the file is missing or not PCM WAVE.
    explicit WavReader(const std::filesystem::path& file);

    const PcmFormat& format() const { return format_; }
    // Data bytes the file really holds (whole sample frames).
    std::uint64_t dataBytes() const { return dataBytes_; }
    // The header promises more sound than the file holds: it was cut off or its header lies.
    bool cutShort() const { return cutShort_; }
    // Reads up to buffer.size() bytes, whole frames only; returns how many; 0 at the end.
    std::size_t read(std::span<std::uint8_t> buffer);

  private:
    bool readExactly(std::uint8_t* into, std::size_t count);
    void skip(std::uint64_t bytes);
    void readFormat(std::uint32_t size);
    MediaError notPcmWave(const std::string& why) const;

    std::filesystem::path file_;
    std::ifstream in_;
    std::uint64_t fileBytes_ = 0;
    PcmFormat format_;
    std::uint64_t dataBytes_ = 0;
    std::uint64_t remaining_ = 0;
    bool cutShort_ = false;
};

}  // namespace platform::media
