/*
 * Rewrites a file by building its new content in a staged copy and committing that over the
 * original. Both public functions go through publishCopy: one passes an edit and no leading bytes,
 * the other new leading bytes and an edit that accepts at once. Published is returned only after
 * the commit.
 */
#include "sonoxa/songs/StagedCopy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/fs/FileDescriptor.h"
#include "platform/fs/StagedFile.h"

namespace sonoxa {

namespace {

bool copyInto(int source, platform::StagedFile& staged) {
    std::vector<std::uint8_t> buffer(1U << 16U);
    for (;;) {
        const ssize_t got = read(source, buffer.data(), buffer.size());
        // A signal can interrupt a read before any byte arrives; that is no failure, so the read
        // is repeated.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // Zero is the end of the file and gives true, a negative count a read error and false.
        if (got <= 0) {
            return got == 0;
        }
        staged.write({buffer.data(), static_cast<std::size_t>(got)});
    }
}

// The copy is `head`, then the file from byte `skipped` on, edited by `edit`.
CopyEditResult publishCopy(const std::filesystem::path& file, std::span<const std::uint8_t> head,
                           std::uint64_t skipped,
                           const std::function<bool(const std::filesystem::path&)>& edit) {
    // O_NOFOLLOW makes the open fail when the path's last part is a symbolic link, so the link
    // itself is not replaced.
    const platform::UniqueFd source(open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    struct stat info {};
    if (!source) {
        return {CopyEdit::NotRegularFile, std::strerror(errno)};
    }
    // Asking the open descriptor, not the path, ties the type and mode to the file whose bytes are
    // copied.
    if (fstat(source.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return {CopyEdit::NotRegularFile, "not a regular file"};
    }
    try {
        platform::StagedFile staged(file);
        staged.write(head);
        // With a 300-byte head and 128 bytes skipped, a 1000-byte file becomes 300 + 872 = 1172
        // bytes.
        if (lseek(source.get(), static_cast<off_t>(skipped), SEEK_SET) < 0 ||
            !copyInto(source.get(), staged)) {
            return {CopyEdit::WriteFailed, std::string("cannot read it: ") + std::strerror(errno)};
        }
        if (!edit(staged.temporaryPath())) {
            return {CopyEdit::EditRefused, {}};
        }
        // Set before the commit, so the copy has the old mode when it takes the file's place;
        // 07777 drops the file type bits.
        staged.setPermissions(info.st_mode & 07777);
        staged.commit();
        return {CopyEdit::Published, {}};
    } catch (const platform::FileError& error) {
        return {CopyEdit::WriteFailed, error.what()};
    }
}

}  // namespace

CopyEditResult editThroughCopy(const std::filesystem::path& file,
                               const std::function<bool(const std::filesystem::path&)>& edit) {
    return publishCopy(file, {}, 0, edit);
}

CopyEditResult replaceLeadingBytes(const std::filesystem::path& file,
                                   std::span<const std::uint8_t> head, std::uint64_t replaced) {
    return publishCopy(file, head, replaced, [](const std::filesystem::path&) { return true; });
}

}  // namespace sonoxa
