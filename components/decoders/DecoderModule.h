#pragma once

#include "common/abi/AudioPluginDesc.h"

#if defined(__GNUC__)
#define DECODER_EXPORT __attribute__((visibility("default")))
#else
#define DECODER_EXPORT
#endif

namespace decoders {

// The descriptor of a decoder library: the shared FFmpeg decoder behind the family's filter
// text. Each library holds its own single open stream.
AudioPluginDesc decoderDescriptor(const char* filterText);

}  // namespace decoders
