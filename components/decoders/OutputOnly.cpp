#include "components/decoders/DecoderModule.h"

// Shaped like a sound output (decoder bit clear): the loader must pass it over, so its pcm
// pattern never reaches the table or the add-files filter.
extern "C" DECODER_EXPORT const AudioPluginDesc* GetRudaZeviz() {
    static const AudioPluginDesc descriptor = [] {
        AudioPluginDesc described{};
        described.filterText = "Raw Output(*.pcm)@*.pcm#";
        described.flags = 0;
        return described;
    }();
    return &descriptor;
}
