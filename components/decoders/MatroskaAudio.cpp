/*
 * Exports the descriptor that offers Matroska and WebM sound through the shared decoder.
 */
#include "components/decoders/DecoderModule.h"

extern "C" DECODER_EXPORT const AudioPluginDesc* GetRudaZeviz() {
    static const AudioPluginDesc descriptor =
        decoders::decoderDescriptor("Matroska Audio(*.mka;*.webm)@*.mka;*.webm#");
    return &descriptor;
}
