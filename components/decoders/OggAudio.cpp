/*
 * Exports the descriptor that offers Ogg files, Opus included, through the shared decoder.
 */
#include "components/decoders/DecoderModule.h"

extern "C" DECODER_EXPORT const AudioPluginDesc* GetRudaZeviz() {
    static const AudioPluginDesc descriptor =
        decoders::decoderDescriptor("Ogg Audio(*.ogg;*.oga;*.opus)@*.ogg;*.oga;*.opus#");
    return &descriptor;
}
