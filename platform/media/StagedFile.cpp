/*
 * Writes an output file under a temporary name and renames it to its final path once complete. The
 * constructor creates the file, write() appends, and commit() closes and renames it, after which
 * no more can be written. fd_ and committed_ tell the destructor whether to close and whether to
 * delete.
 */
#include "platform/media/StagedFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <system_error>

#include "platform/media/MediaError.h"

namespace platform::media {

namespace {

// Hidden and without the final extension, so a folder scan never takes it for a result.
std::filesystem::path tempPathFor(const std::filesystem::path& finalPath, int attempt) {
    // For song.mp3 in process 1234, the first attempt is .song.mp3.1234-0.part.
    std::string name = ".";
    name += finalPath.filename().string();
    name += '.';
    name += std::to_string(getpid());
    name += '-';
    name += std::to_string(attempt);
    name += ".part";
    return finalPath.parent_path() / name;
}

}  // namespace

StagedFile::StagedFile(const std::filesystem::path& finalPath) : finalPath_(finalPath) {
    // Two encoders started on the same folder each get their own name.
    constexpr int kAttempts = 100;
    for (int attempt = 0; fd_ < 0 && attempt < kAttempts; ++attempt) {
        tempPath_ = tempPathFor(finalPath_, attempt);
        // O_EXCL refuses an existing name, so two writers cannot share a file; only that refusal
        // leads to another attempt.
        fd_ = ::open(tempPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0 && errno != EEXIST) {
            fail(errno);
        }
    }
    if (fd_ < 0) {
        fail(EEXIST);
    }
}

StagedFile::~StagedFile() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
    if (!committed_) {
        ::unlink(tempPath_.c_str());
    }
}

void StagedFile::write(std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        // The system may take fewer bytes than offered; the loop goes on with the rest.
        const ssize_t done = ::write(fd_, bytes.data(), bytes.size());
        if (done < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail(errno);
        }
        bytes = bytes.subspan(static_cast<std::size_t>(done));
        bytesWritten_ += static_cast<std::uint64_t>(done);
    }
}

void StagedFile::commit() {
    const int fd = fd_;
    // Cleared before closing, so the destructor does not close the descriptor again if fail()
    // throws.
    fd_ = -1;
    // close() can report a late write error, so it is checked before the rename. On failure
    // committed_ stays false and the destructor removes the temporary file.
    if (::close(fd) != 0 || std::rename(tempPath_.c_str(), finalPath_.c_str()) != 0) {
        fail(errno);
    }
    committed_ = true;
}

void StagedFile::fail(int error) const {
    std::string why = "cannot write '";
    why += finalPath_.string();
    why += "': ";
    why += std::generic_category().message(error);
    throw MediaError(why);
}

}  // namespace platform::media
