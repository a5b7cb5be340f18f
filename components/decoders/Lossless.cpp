/*
 * Exports the descriptor that puts four lossless formats behind the shared decoder.
 */
#include "components/decoders/DecoderModule.h"

extern "C" DECODER_EXPORT const AudioPluginDesc* GetRudaZeviz() {
    static const AudioPluginDesc descriptor = decoders::decoderDescriptor(
        "Lossless Audio(*.flac;*.wv;*.ape;*.tta)@*.flac;*.wv;*.ape;*.tta#");
    return &descriptor;
}
