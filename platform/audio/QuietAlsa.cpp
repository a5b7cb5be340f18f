/*
 * Replaces alsa-lib's error handler, for the whole process, with one that discards each message.
 */
#include "platform/audio/QuietAlsa.h"

#include <alsa/asoundlib.h>

namespace platform::audio {

namespace {

void ignoreAlsaComplaint(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void quietAlsa() {
    snd_lib_error_set_handler(ignoreAlsaComplaint);
}

}  // namespace platform::audio
