#pragma once

#include <QImage>
#include <QRegion>
#include <QRgb>
#include <optional>

namespace sonoxa {

// Rectangles gathered before they are turned into a region and united into the result, so
// no single region is built from a long list.
inline constexpr int kMaskRegionBatch = 2000;

// The pixels of `bitmap` that are not of the mask colour, in the bitmap's own coordinates. A
// pixel is of the mask colour when each of its red, green and blue lies between the colour's
// component and that plus the tolerance's (at most 255). A null bitmap gives none; a bitmap
// that is all mask colour gives an empty region.
std::optional<QRegion> RegionFromMaskBitmap(const QImage& bitmap, QRgb colour, QRgb tolerance = 0);

}  // namespace sonoxa
