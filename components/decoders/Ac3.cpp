/*
 * Exports the library's one static descriptor, offering the shared decoder for AC-3 files.
 */
#include "components/decoders/DecoderModule.h"

extern "C" DECODER_EXPORT const AudioPluginDesc* GetRudaZeviz() {
    static const AudioPluginDesc descriptor =
        decoders::decoderDescriptor("Dolby Digital(*.ac3)@*.ac3#");
    return &descriptor;
}
