#include "components/decoders/DecoderModule.h"

// The DAC album's decoding core (Yostra.so): AAC in ADTS through FFmpeg. The DAC album's decoder
// (Wemba.so) is its face to the player.
extern "C" DECODER_EXPORT const AudioPluginDesc* YostraDecoder() {
    static const AudioPluginDesc descriptor =
        decoders::decoderDescriptor("DAC Audio(*.dac)@*.dac#");
    return &descriptor;
}
