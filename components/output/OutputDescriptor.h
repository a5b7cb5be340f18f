#pragma once

#include <cstdint>

#include "common/abi/AudioPluginDesc.h"
#include "components/output/OutputStream.h"

namespace output {

// The output operations over the one OutputStream that `stream` returns (a player holds one
// song, so one stream serves a process): what outputDescriptor() hands out over the sound card,
// and what a test hands a player over a device whose time it drives.
template <OutputStream& (*stream)()>
const AudioPluginDesc& descriptorOver() {
    static const AudioPluginDesc descriptor{
        .filterText = "Sound Output@#",
        .flags = 0,
        // The refill crosses as a data pointer, as Open's one argument is typed for decoders too.
        .Open = [](const void* refill) -> std::int32_t {
            return stream().open(reinterpret_cast<OutputStream::Refill>(
                       reinterpret_cast<std::uintptr_t>(refill)))
                       ? 1
                       : 0;
        },
        .Seek = nullptr,
        // Play begins with the first write, so that a player that never starts the output is
        // heard.
        .Start = [] {},
        .Read = nullptr,
        .Write = [](const void* buffer, std::int32_t size) { return stream().write(buffer, size); },
        .unused = nullptr,
        .Stop = [] { stream().stop(); },
        // Stop has let go of everything already.
        .Close = [] {},
        // 0: the bytes written and not yet heard.
        .GetInfo = [](std::int32_t index) { return index == 0 ? stream().heldBytes() : 0; },
        .SetParam = [](std::int32_t id, std::intptr_t value) { stream().setParam(id, value); }};
    return descriptor;
}

// The operations over the process's one stream on the sound card, else the null output: what
// Plonka.so hands out, and what a player with its output built in uses directly.
const AudioPluginDesc& outputDescriptor();

}  // namespace output
