#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>

#include "qajtools/core/StartTime.h"
#include "qajtools/core/StdioFile.h"

namespace qaj {

inline constexpr const char* kFrameFileName = "mydat.m00";

// The capture's frame file: a 512-byte header naming the video and start time, then records
// of the picture's pixels and a little-endian second tag.
class FrameFileWriter {
  public:
    // Creates the file, discarding old content; false when it cannot be created.
    bool create(const std::filesystem::path& file);
    bool isOpen() const { return file_ != nullptr; }
    bool writeHeader(const std::string& videoPath, const StartTime& start);
    // `record` holds the pixels and two bytes of room for the tag, which this fills in.
    bool appendRecord(std::span<std::uint8_t> record, int second);
    // false when buffered records could not be written out.
    bool close();

  private:
    FileHandle file_;
};

// Builds the 512-byte header.
void buildFrameFileHeader(const std::string& videoPath, const StartTime& start,
                          std::span<std::uint8_t, 512> header);

// Reads the records of a frame file in order.
class FrameRecordReader {
  public:
    // `file` is positioned at the start of the frame file; the header is skipped here.
    FrameRecordReader(std::FILE* file, std::size_t recordBytes);
    // Reads the next whole record into `record`; false at the end (a cut last record ends too).
    bool next(std::span<std::uint8_t> record);
    // The second tag of the record last read.
    int tag() const { return tag_; }

  private:
    std::FILE* file_;
    std::size_t recordBytes_;
    int tag_ = 0;
};

}  // namespace qaj
