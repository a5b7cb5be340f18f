#pragma once

#include <filesystem>

#include "platform/media/FfmpegSupport.h"

namespace xevo {

// Creates or truncates the file. Always a plain file: a name with a colon is no protocol.
// Throws platform::media::MediaError when it cannot.
AVIOContext* openForWriting(const std::filesystem::path& file);
// Throws platform::media::MediaError "cannot write 'file': reason" for an FFmpeg error code.
[[noreturn]] void throwCannotWrite(const std::filesystem::path& file, int code);
// Throws when a write to the output has failed (FFmpeg keeps the first error).
void checkWritten(const AVIOContext& output, const std::filesystem::path& file);
// Flushes and closes the output, throwing when a write, the flush or the close failed:
// avio_closep alone reports only the close.
void closeWritten(AVIOContext*& output, const std::filesystem::path& file);

}  // namespace xevo
