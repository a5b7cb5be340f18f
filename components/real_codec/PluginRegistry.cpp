// The player-plug-in registry (TESMORA.so): code 66 adds an object, code 67 forgets them all.

#include <vector>

#include "common/abi/RealCodecExports.h"

namespace {

// Changed and read on the converter's GUI thread.
std::vector<intptr_t>& plugins() {
    static std::vector<intptr_t> registered;
    return registered;
}

}  // namespace

extern "C" REAL_CODEC_EXPORT intptr_t Ordinal51(intptr_t code, intptr_t value) {
    if (code == TESMORA_REGISTER_PLUGIN && value != 0) {
        plugins().push_back(value);
        return 1;
    }
    if (code == TESMORA_RELEASE_ALL) {
        plugins().clear();
        return 1;
    }
    return 0;
}

extern "C" REAL_CODEC_EXPORT int32_t TesmoraPluginCount() {
    return static_cast<int32_t>(plugins().size());
}
