/*
 * Writes and reads a file made of one fixed header followed by records that each end in a two-byte
 * tag. The writer uses a single stream without seeking, so the calls must run create, writeHeader,
 * appendRecord for each record, then close. The reader passes the header in its constructor and
 * needs every record to have the size it was given there.
 */
#include "qajtools/core/FrameFile.h"

#include <algorithm>
#include <array>

#include "qajtools/core/ClipFormat.h"

namespace qaj {

void buildFrameFileHeader(const std::string& videoPath, const StartTime& start,
                          std::span<std::uint8_t, 512> header) {
    std::fill(header.begin(), header.end(), std::uint8_t{0});
    // The path shares the header with the time bytes at 256..258; a longer one is cut there.
    const std::size_t pathBytes = std::min<std::size_t>(videoPath.size(), 256);
    // A path of 256 bytes or more fills its area without a terminating zero; a shorter one is
    // followed by the zeros from the fill.
    std::copy_n(videoPath.begin(), pathBytes, header.begin());
    header[256] = static_cast<std::uint8_t>(start.hours);
    header[257] = static_cast<std::uint8_t>(start.minutes);
    header[258] = static_cast<std::uint8_t>(start.seconds);
}

bool FrameFileWriter::create(const std::filesystem::path& file) {
    file_ = openFile(file, "wb");
    return file_ != nullptr;
}

bool FrameFileWriter::writeHeader(const std::string& videoPath, const StartTime& start) {
    std::array<std::uint8_t, clip::kFrameFileHeaderBytes> header{};
    buildFrameFileHeader(videoPath, start, header);
    return file_ && std::fwrite(header.data(), 1, header.size(), file_.get()) == header.size();
}

bool FrameFileWriter::appendRecord(std::span<std::uint8_t> record, int second) {
    if (!file_ || record.size() < 2) {
        return false;
    }
    // Only the low 16 bits are kept: 300 is 0x012C and is stored as 2C 01, while 65536 becomes 0.
    const auto tag = static_cast<std::uint16_t>(second);
    record[record.size() - 2] = static_cast<std::uint8_t>(tag);
    record[record.size() - 1] = static_cast<std::uint8_t>(tag >> 8);
    return std::fwrite(record.data(), 1, record.size(), file_.get()) == record.size();
}

bool FrameFileWriter::close() {
    return closeFile(file_);
}

// The stream is borrowed, not closed here. A file shorter than the header shows up as a false from
// the first next().
FrameRecordReader::FrameRecordReader(std::FILE* file, std::size_t recordBytes)
    : file_(file), recordBytes_(recordBytes) {
    std::array<std::uint8_t, clip::kFrameFileHeaderBytes> header{};
    (void)std::fread(header.data(), 1, header.size(), file_);
}

bool FrameRecordReader::next(std::span<std::uint8_t> record) {
    if (record.size() < recordBytes_ ||
        std::fread(record.data(), 1, recordBytes_, file_) != recordBytes_) {
        return false;
    }
    tag_ = record[recordBytes_ - 2] | (record[recordBytes_ - 1] << 8);
    return true;
}

}  // namespace qaj
