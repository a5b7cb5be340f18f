/*
 * Looks the name up among FFmpeg's registered encoders; null, unknown names and encoders of other
 * media give false.
 */
#include "platform/media/Encoders.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace platform::media {

bool hasAudioEncoder(const char* name) {
    const AVCodec* codec = name != nullptr ? avcodec_find_encoder_by_name(name) : nullptr;
    return codec != nullptr && codec->type == AVMEDIA_TYPE_AUDIO;
}

}  // namespace platform::media
