#include <QImage>
#include <cstddef>
#include <cstdint>

#include "sonoxa/skin/MaskRegion.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QImage mask = QImage::fromData(data, static_cast<int>(size), "BMP");
    if (mask.isNull()) {
        return 0;
    }
    // The mask colour as skins write it, and the colour of the first pixel.
    for (const QRgb colour : {qRgb(255, 0, 255), mask.pixel(0, 0)}) {
        const auto region = sonoxa::RegionFromMaskBitmap(mask, colour);
        if (!region || (!region->isEmpty() && !mask.rect().contains(region->boundingRect()))) {
            __builtin_trap();
        }
    }
    return 0;
}
