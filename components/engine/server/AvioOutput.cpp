#include "components/engine/server/AvioOutput.h"

#include "platform/media/MediaError.h"

namespace xevo {

namespace ff = platform::media::ffmpeg;

void throwCannotWrite(const std::filesystem::path& file, int code) {
    throw platform::media::MediaError("cannot write " + ff::quoted(file) + ": " +
                                      ff::errorText(code));
}

void checkWritten(const AVIOContext& output, const std::filesystem::path& file) {
    if (output.error < 0) {
        throwCannotWrite(file, output.error);
    }
}

void closeWritten(AVIOContext*& output, const std::filesystem::path& file) {
    avio_flush(output);
    const int flushed = output->error;
    const int closed = avio_closep(&output);
    if (flushed < 0 || closed < 0) {
        throwCannotWrite(file, flushed < 0 ? flushed : closed);
    }
}

}  // namespace xevo
