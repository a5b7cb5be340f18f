/*
 * Wraps FFmpeg's buffered file output so that failures surface as MediaError naming the file.
 * Writes report nothing themselves, so callers ask checkWritten after them and end with
 * closeWritten.
 */
#include "components/engine/server/AvioOutput.h"

#include "platform/media/MediaError.h"

namespace xevo {

namespace ff = platform::media::ffmpeg;

void throwCannotWrite(const std::filesystem::path& file, int code) {
    throw platform::media::MediaError("cannot write " + ff::quoted(file) + ": " +
                                      ff::errorText(code));
}

AVIOContext* openForWriting(const std::filesystem::path& file) {
    AVIOContext* output = nullptr;
    const int rc = avio_open(&output, ("file:" + file.string()).c_str(), AVIO_FLAG_WRITE);
    if (rc < 0) {
        throwCannotWrite(file, rc);
    }
    return output;
}

void checkWritten(const AVIOContext& output, const std::filesystem::path& file) {
    if (output.error < 0) {
        throwCannotWrite(file, output.error);
    }
}

void closeWritten(AVIOContext*& output, const std::filesystem::path& file) {
    avio_flush(output);
    // The error must be read before closing, which frees the context and sets output to null. An
    // earlier write error takes precedence over the close error.
    const int flushed = output->error;
    const int closed = avio_closep(&output);
    if (flushed < 0 || closed < 0) {
        throwCannotWrite(file, flushed < 0 ? flushed : closed);
    }
}

}  // namespace xevo
