#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <cstddef>
#include <cstdint>

#include "sonoxa/skin/MaskRegion.h"

namespace {

// Skin masks are a few hundred pixels a side (the default skin's largest is 540 x 380); a header
// asking for more only makes every run decode a huge picture of the same few bytes, and the
// fuzzer stops exploring.
constexpr int kMaxSide = 640;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "BMP");
    const QSize side = reader.size();
    if (!side.isValid() || side.width() > kMaxSide || side.height() > kMaxSide) {
        return 0;
    }
    const QImage mask = reader.read();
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
