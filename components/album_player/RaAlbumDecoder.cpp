#include "components/decoders/DecoderModule.h"

// The RA album's decoder (Frisko.so). Not GetRudaZeviz: the converter's plug-in folder holds this
// library too and must pass it over.
extern "C" DECODER_EXPORT const AudioPluginDesc* GetAlbumDecoder() {
    static const AudioPluginDesc descriptor =
        decoders::decoderDescriptor("RealAudio(*.ra;*.rm)@*.ra;*.rm#");
    return &descriptor;
}
