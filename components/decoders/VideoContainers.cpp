/*
 * Exports the descriptor that lets the shared decoder play the sound track of video files.
 */
#include "components/decoders/DecoderModule.h"

extern "C" DECODER_EXPORT const AudioPluginDesc* GetRudaZeviz() {
    static const AudioPluginDesc descriptor = decoders::decoderDescriptor(
        "Video Files(*.avi;*.mpg;*.dat;*.vob;*.mp4;*.mkv)@*.avi;*.mpg;*.dat;*.vob;*.mp4;*.mkv#");
    return &descriptor;
}
