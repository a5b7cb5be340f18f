// The hook library (Trevla.so): it keeps the registry path of the codec settings it was handed,
// which is all the converter asks of it. The path can be read back, so a caller can see the
// hand-over.

#include <string>

#include "common/abi/RealCodecExports.h"

namespace {

// Set and read on the converter's GUI thread.
std::string& registryPath() {
    static std::string path;
    return path;
}

}  // namespace

extern "C" REAL_CODEC_EXPORT int32_t Ordinal1(const char* path) {
    registryPath() = path != nullptr ? path : "";
    return 1;
}

extern "C" REAL_CODEC_EXPORT const char* TrevlaRegistryPath() {
    return registryPath().c_str();
}
