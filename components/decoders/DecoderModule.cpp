#include "components/decoders/DecoderModule.h"

#include <exception>
#include <memory>
#include <mutex>

#include "components/decoders/DecodedFile.h"
#include "components/decoders/ResidentFfmpeg.h"

namespace decoders {

namespace {

// One open stream per library; the host may call from the GUI thread and the player's thread.
std::mutex guard;
std::unique_ptr<DecodedFile> stream;

int32_t open(const void* path) {
    std::lock_guard lock(guard);
    stream.reset();
    if (path == nullptr) {
        return 0;
    }
    try {
        stream = std::make_unique<DecodedFile>(static_cast<const char*>(path));
        return 1;
    } catch (const std::exception&) {
        return 0;
    }
}

int32_t seek(int32_t offset, int32_t origin) {
    std::lock_guard lock(guard);
    try {
        return stream ? stream->seek(offset, origin) : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

int32_t read(void* buffer, int32_t size) {
    std::lock_guard lock(guard);
    try {
        return stream && buffer != nullptr ? stream->read(static_cast<std::uint8_t*>(buffer), size)
                                           : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

int32_t info(int32_t index) {
    std::lock_guard lock(guard);
    try {
        return stream ? stream->info(index) : 0;
    } catch (const std::exception&) {
        return 0;  // the length may be looked for in a file that went meanwhile
    }
}

void close() {
    std::lock_guard lock(guard);
    stream.reset();
}

// Delivery is pulled through Read; there is nothing to start or stop, and no parameter
// matters to an FFmpeg decoder.
void start() {}
void stop() {}
void setParam(int32_t, intptr_t) {}

}  // namespace

AudioPluginDesc decoderDescriptor(const char* filterText) {
    keepFfmpegResident();
    return {.filterText = filterText,
            .flags = AUDIO_PLUGIN_DECODER,
            .Open = open,
            .Seek = seek,
            .Start = start,
            .Read = read,
            .Write = nullptr,  // decoders are read from
            .unused = nullptr,
            .Stop = stop,
            .Close = close,
            .GetInfo = info,
            .SetParam = setParam};
}

}  // namespace decoders
