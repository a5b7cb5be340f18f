// The Real wrapper library (CODEC/GorvixReal.so): one player plug-in, which lives as long as the
// library.

#include "common/abi/RealCodecExports.h"

namespace {

struct PlayerPlugin {
    const char* name;
};

// Handed out by address; nothing writes it, so any thread may read it.
PlayerPlugin thePlugin{"GorvixReal RealAudio"};

}  // namespace

extern "C" REAL_CODEC_EXPORT int32_t CreatePlayerPlugins(void** plugin) {
    if (plugin == nullptr) {
        return 0;
    }
    *plugin = &thePlugin;
    return 1;
}
