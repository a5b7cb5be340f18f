/*
 * Exports the descriptor that offers .au and .snd files through the shared decoder.
 */
#include "components/decoders/DecoderModule.h"

extern "C" DECODER_EXPORT const AudioPluginDesc* GetRudaZeviz() {
    static const AudioPluginDesc descriptor =
        decoders::decoderDescriptor("Sun Audio(*.au;*.snd)@*.au;*.snd#");
    return &descriptor;
}
