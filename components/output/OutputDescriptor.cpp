#include "components/output/OutputDescriptor.h"

#include <cstdint>

#include "components/output/OutputStream.h"
#include "platform/audio/AudioOutputFactory.h"

namespace output {

namespace {

// One stream for the whole process, as a player holds one song.
OutputStream& stream() {
    static OutputStream instance(platform::audio::openAudioOutput);
    return instance;
}

int32_t open(const void* refill) {
    // The refill crosses as a data pointer, as Open's one argument is typed for decoders too.
    const auto refillFunction =
        reinterpret_cast<OutputStream::Refill>(reinterpret_cast<std::uintptr_t>(refill));
    return stream().open(refillFunction) ? 1 : 0;
}

// Play begins with the first write, so that a player that never starts the output is heard.
void start() {}

int32_t write(const void* buffer, int32_t size) {
    return stream().write(buffer, size);
}

void stop() {
    stream().stop();
}

// Stop has let go of everything already.
void close() {}

// 0: the bytes written and not yet heard.
int32_t info(int32_t index) {
    return index == 0 ? stream().heldBytes() : 0;
}

void setParam(int32_t id, intptr_t value) {
    stream().setParam(id, value);
}

}  // namespace

const AudioPluginDesc& outputDescriptor() {
    static const AudioPluginDesc descriptor{.filterText = "Sound Output@#",
                                            .flags = 0,
                                            .Open = open,
                                            .Seek = nullptr,
                                            .Start = start,
                                            .Read = nullptr,
                                            .Write = write,
                                            .unused = nullptr,
                                            .Stop = stop,
                                            .Close = close,
                                            .GetInfo = info,
                                            .SetParam = setParam};
    return descriptor;
}

}  // namespace output
