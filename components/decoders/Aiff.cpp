/*
 * Exports the descriptor through which the host opens AIFF files with the shared decoder.
 */
#include "components/decoders/DecoderModule.h"

extern "C" DECODER_EXPORT const AudioPluginDesc* GetRudaZeviz() {
    static const AudioPluginDesc descriptor =
        decoders::decoderDescriptor("AIFF Audio(*.aif;*.aiff;*.aifc)@*.aif;*.aiff;*.aifc#");
    return &descriptor;
}
