/*
 * Exports the descriptor that offers the MPEG audio family through the shared decoder.
 */
#include "components/decoders/DecoderModule.h"

extern "C" DECODER_EXPORT const AudioPluginDesc* GetRudaZeviz() {
    static const AudioPluginDesc descriptor =
        decoders::decoderDescriptor("MPEG Audio(*.mp3;*.mp2;*.mp1;*.mpa)@*.mp3;*.mp2;*.mp1;*.mpa#");
    return &descriptor;
}
