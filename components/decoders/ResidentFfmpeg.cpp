#include "components/decoders/ResidentFfmpeg.h"

#include <dlfcn.h>

#include <bit>

extern "C" {
#include <libavformat/avformat.h>
}

namespace decoders {

void keepFfmpegResident() {
    Dl_info where{};
    if (::dladdr(std::bit_cast<void*>(&avformat_version), &where) == 0 ||
        where.dli_fname == nullptr) {
        return;
    }
    // Marks the loaded libavformat (and so what it depends on) as never to be unloaded.
    if (void* pinned = ::dlopen(where.dli_fname, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE)) {
        ::dlclose(pinned);
    }
}

}  // namespace decoders
