/*
 * Exports the descriptor that offers MPEG-4 audio files through the shared decoder.
 */
#include "components/decoders/DecoderModule.h"

extern "C" DECODER_EXPORT const AudioPluginDesc* GetRudaZeviz() {
    static const AudioPluginDesc descriptor =
        decoders::decoderDescriptor("MPEG-4 Audio(*.m4a;*.m4b)@*.m4a;*.m4b#");
    return &descriptor;
}
