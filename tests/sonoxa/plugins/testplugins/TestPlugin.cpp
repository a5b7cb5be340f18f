#include "common/abi/AudioPluginDesc.h"

// A decoder that only describes itself: the loader reads its filter text and never calls it.
// TEST_PLUGIN_KIND picks what it exports, so one file gives every odd library the tests need.
#if TEST_PLUGIN_KIND == 1
extern "C" __attribute__((visibility("default"))) const AudioPluginDesc* GetRudaZeviz() {
    static const AudioPluginDesc descriptor = [] {
        AudioPluginDesc described{};
        described.filterText = "Free Lossless(*.flac)@*.flac@Sun Audio(*.au;*.snd)@*.au;*.snd#";
        described.flags = AUDIO_PLUGIN_DECODER;
        return described;
    }();
    return &descriptor;
}
#elif TEST_PLUGIN_KIND == 2
extern "C" __attribute__((visibility("default"))) const AudioPluginDesc* GetRudaZeviz() {
    return nullptr;
}
#else
extern "C" __attribute__((visibility("default"))) int SomethingElse() {
    return 1;
}
#endif
