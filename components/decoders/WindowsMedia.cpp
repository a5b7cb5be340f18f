/*
 * Exports the descriptor that offers Windows Media files, video included, through the shared
 * decoder.
 */
#include "components/decoders/DecoderModule.h"

extern "C" DECODER_EXPORT const AudioPluginDesc* GetRudaZeviz() {
    static const AudioPluginDesc descriptor =
        decoders::decoderDescriptor("Windows Media(*.wma;*.wmv;*.asf)@*.wma;*.wmv;*.asf#");
    return &descriptor;
}
