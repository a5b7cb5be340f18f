/*
 * Writes an album front to back into a staged file: the stub, then songs, player files and
 * description, each followed by a record with its name, offset and size, and last a trailer.
 * AlbumWriter does the writing and takes the offsets from the staged file's byte count, so nothing
 * may be written out of order. Failure and stop travel as exceptions from any depth to
 * packAlbum(), which turns them into an outcome; only a run that reaches commit() counts as built.
 */
#include "sonoxa/convert/AlbumPacker.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <limits>
#include <optional>

#include "common/abi/AlbumFormat.h"
#include "platform/fs/FileDescriptor.h"
#include "platform/fs/StagedFile.h"

namespace sonoxa {

namespace {

using Result = AlbumOutcome::Result;

constexpr std::size_t kChunkBytes = 65535;
// Offsets and sizes are stored in four bytes, so no position in the album may pass 4294967295.
constexpr std::uint64_t kLimit = std::numeric_limits<std::uint32_t>::max();

// Kept apart from PackingFailure because a stop is no error and carries no detail.
class PackingStopped {};

struct PackingFailure {
    Result result;
    std::string detail;
};

std::string describe(const std::filesystem::path& file, const char* what, int error) {
    std::string text = "'";
    text.append(file.string()).append("': ").append(what);
    if (error != 0) {
        text.append(": ").append(std::strerror(error));
    }
    return text;
}

// Shifts rather than copying memory, so the bytes are the same on any machine: 0x01020304 is
// stored as 04 03 02 01.
void putLittleEndian(std::uint8_t* at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        at[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

class AlbumWriter {
  public:
    AlbumWriter(platform::StagedFile& out, const std::atomic<bool>& stop)
        : out_(out), stop_(stop) {}

    // Appends the file's bytes; its offset and size.
    std::pair<std::uint32_t, std::uint32_t> copy(const std::filesystem::path& file,
                                                 Result missing) {
        // Not blocking: a pipe named like a song must not hold the build.
        platform::UniqueFd in(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
        struct stat status {};
        // The check is made on the open descriptor, not on the path, so it holds for the very file
        // that is read. Folders, pipes and devices are refused with the caller's `missing` result,
        // which tells a lost song from a lost player file.
        if (!in || ::fstat(in.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
            throw PackingFailure{missing, describe(file, "cannot be read", errno)};
        }
        const std::uint64_t offset = out_.bytesWritten();
        const auto size = static_cast<std::uint64_t>(status.st_size);
        // Tested before the first byte is copied, and in 64 bits, where the sum of offset and size
        // cannot wrap round.
        if (offset + size > kLimit) {
            throw PackingFailure{Result::Failed, describe(file, "takes the album past 4 GiB", 0)};
        }
        std::uint64_t copied = 0;
        while (copied < size) {
            if (stop_.load()) {
                throw PackingStopped{};
            }
            // Asks for no more than is left of the size taken at the start, so a growing file
            // cannot push extra bytes into the album. With 70000 bytes the reads are at most 65535
            // and then 4465.
            const ssize_t n = ::read(
                in.get(), buffer_.data(),
                static_cast<std::size_t>(std::min<std::uint64_t>(kChunkBytes, size - copied)));
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                // A file that shrank would shift every later offset.
                throw PackingFailure{Result::Failed,
                                     describe(file, "ended before its size", n < 0 ? errno : 0)};
            }
            out_.write({buffer_.data(), static_cast<std::size_t>(n)});
            copied += static_cast<std::uint64_t>(n);
        }
        // One more byte is asked for to prove that the end was reached; for an empty file this is
        // the only read.
        if (::read(in.get(), buffer_.data(), 1) != 0) {
            throw PackingFailure{Result::Failed, describe(file, "grew while it was packed", 0)};
        }
        return {static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(size)};
    }

    void record(std::string_view name, std::uint32_t offset, std::uint32_t size) {
        // An album the stub would call damaged is never reported as built.
        if (!album::isRecordName(name)) {
            std::string detail = "'";
            detail.append(name).append("' cannot name a file of the album");
            throw PackingFailure{Result::Failed, detail};
        }
        // Starts as zeros, which pad the name to its full field. The offset follows at kNameBytes
        // and the size four bytes later.
        std::array<std::uint8_t, album::kRecordBytes> bytes{};
        std::memcpy(bytes.data(), name.data(), std::min(name.size(), album::kNameBytes - 1));
        putLittleEndian(bytes.data() + album::kNameBytes, offset);
        putLittleEndian(bytes.data() + album::kNameBytes + 4, size);
        out_.write(bytes);
        ++records_;
    }

    void pack(const AlbumFile& file, Result missing) {
        const auto [offset, size] = copy(file.source, missing);
        record(file.recordName, offset, size);
    }

    // The narrowing casts are covered by finish(): if the text ends past kLimit the build fails
    // there, before anything is committed.
    void packText(std::string_view name, std::string_view text) {
        const std::uint64_t offset = out_.bytesWritten();
        out_.write({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
        record(name, static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(text.size()));
    }

    // Must come last, once all records are counted. The count stands in front of the marker, and
    // the trailer's own bytes are part of the final size check.
    void finish() {
        std::array<std::uint8_t, album::kTrailerBytes> trailer{};
        putLittleEndian(trailer.data(), records_);
        std::memcpy(trailer.data() + album::kCountBytes, album::kMarker.data(),
                    album::kMarker.size());
        out_.write(trailer);
        if (out_.bytesWritten() > kLimit) {
            throw PackingFailure{Result::Failed, "the album passes 4 GiB"};
        }
    }

  private:
    platform::StagedFile& out_;
    const std::atomic<bool>& stop_;
    std::array<std::uint8_t, kChunkBytes> buffer_{};
    std::uint32_t records_ = 0;
};

}  // namespace

AlbumOutcome packAlbum(const AlbumJob& job, const std::atomic<bool>& stop) {
    AlbumOutcome outcome;
    outcome.output = job.output;
    try {
        platform::StagedFile out(job.output);
        // Made on the heap because the copy buffer of 65535 bytes is a member and would otherwise
        // lie on the thread's stack.
        auto writer = std::make_unique<AlbumWriter>(out, stop);
        // The stub is the program's start, not a record.
        writer->copy(job.stub, Result::Failed);
        for (const auto& song : job.songs) {
            writer->pack(song, Result::SongMissing);
        }
        for (const auto& file : job.playerFiles) {
            writer->pack(file, Result::PlayerFileMissing);
        }
        writer->packText(album::kDescriptionName, job.description);
        writer->finish();
        // Set before the commit, so the album never appears under its final name without the right
        // to run.
        out.setPermissions(0755);
        out.commit();
        outcome.result = Result::Built;
    } catch (const PackingStopped&) {
        outcome.result = Result::Stopped;
    } catch (const PackingFailure& failure) {
        outcome.result = failure.result;
        outcome.detail = failure.detail;
    } catch (const platform::FileError& error) {
        outcome.result = Result::Failed;
        outcome.detail = error.what();
    }
    return outcome;
}

}  // namespace sonoxa
