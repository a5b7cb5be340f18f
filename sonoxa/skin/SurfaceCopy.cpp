/*
 * Copies pixel rectangles between 32-bit pictures and does the small box arithmetic around that.
 * The copy first reduces the box to what both pictures cover, then copies row by row, once for the
 * whole area or once per rectangle of the clip.
 */
#include "sonoxa/skin/SurfaceCopy.h"

#include <algorithm>
#include <cstring>

namespace sonoxa {

void copyPixels(QImage& destination, const QRect& box, const QImage& source, QPoint from,
                const QRegion* clip) {
    if (source.isNull() || destination.isNull() || !box.isValid()) {
        return;
    }
    const QPoint shift = box.topLeft() - from;  // destination point = source point + shift
    // The source's bounds are moved into destination coordinates so that one intersection limits
    // both sides. With a box at (10, 10) and `from` at (2, 3) the shift is (8, 7).
    const QRect area = box & destination.rect() & source.rect().translated(shift);
    if (area.isEmpty()) {
        return;
    }
    const auto copyRect = [&](const QRect& r) {
        const auto bytes = static_cast<std::size_t>(r.width()) * sizeof(QRgb);
        // QRect's bottom() is the last row inside the rectangle, hence `<=`.
        for (int y = r.top(); y <= r.bottom(); ++y) {
            auto* to = reinterpret_cast<QRgb*>(destination.scanLine(y)) + r.left();
            const auto* src = reinterpret_cast<const QRgb*>(source.constScanLine(y - shift.y())) +
                              (r.left() - shift.x());
            std::memcpy(to, src, bytes);
        }
    };
    if (clip == nullptr) {
        copyRect(area);
        return;
    }
    for (const QRect& r : clip->intersected(area)) {
        copyRect(r);
    }
}

QRect rectFromEdges(int left, int top, int right, int bottom) {
    const int l = std::min(left, right);
    const int t = std::min(top, bottom);
    return QRect(l, t, std::max(left, right) - l, std::max(top, bottom) - t);
}

QPoint boxCentre(const QRect& box) {
    return QPoint((box.x() + box.x() + box.width()) / 2, (box.y() + box.y() + box.height()) / 2);
}

}  // namespace sonoxa
