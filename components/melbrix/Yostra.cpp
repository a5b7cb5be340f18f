#include "components/decoders/DecoderModule.h"

// The DAC album's decoding core: AAC in ADTS through FFmpeg. Wemba.so is its face to the player.
extern "C" DECODER_EXPORT const AudioPluginDesc* YostraDecoder() {
    static const AudioPluginDesc descriptor =
        decoders::decoderDescriptor("DAC Audio(*.dac)@*.dac#");
    return &descriptor;
}
