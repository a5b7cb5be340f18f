#pragma once

#include <QImage>
#include <QRect>
#include <QRegion>
#include <QRgb>
#include <optional>
#include <string>

#include "sonoxa/skin/CursorFile.h"

namespace sonoxa {

// The five pictures of a face: the normal picture, the same with every control down, over
// (highlighted) and disabled, and the mask its shapes are cut from. All Format_RGB32.
struct FaceBitmaps {
    QImage face;
    QImage back;
    QImage over;
    QImage gray;
    QImage mask;
};

// A further picture laid onto the window; a shown one widens the outline and is painted.
struct SkinSubface {
    FaceBitmaps bitmaps;
    int shown = 0;
    std::optional<QRegion> region;  // window coordinates; none when its mask gave none
    int x = 0;
    int y = 0;
};

struct SkinButton {
    int command = 0;
    QRegion region;     // window coordinates; empty for a record the file did not fill
    int imageLeft = 0;  // the look bitmaps' point drawn at the region box's top-left
    int imageTop = 0;
    std::string tip;  // UTF-8, at most 31 characters
    SkinCursor cursor;
    bool masked = false;
    QRgb maskColour = 0;
};

struct SkinSlider {
    int command = 0;
    QRegion region;
    int imageX = 0;
    int imageY = 0;
    std::string tip;
    SkinCursor cursor;
    bool masked = false;
    QRgb maskColour = 0;
    QRect thumbSource;  // the thumb picture inside the thumb bitmap
    int x0 = 0;         // the track: the leading edge's travel along the axis, the extent across
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
    bool thumbBitmapUsed = false;
    bool horizontal = false;
    bool thumbMaskUsed = false;
    int thumbMaskX = 0;
    int thumbMaskY = 0;
    QImage thumbBitmap;
    QImage thumbMask;

    // Along the axis: the travel of the thumb's leading edge (left or top) is s0 ... s1.
    int start() const { return horizontal ? x0 : y0; }
    int end() const { return horizontal ? x1 : y1; }
    int travel() const { return end() - start(); }
    int thumbExtent() const { return horizontal ? thumbSource.width() : thumbSource.height(); }
    int leadingEdge(const QRect& thumb) const { return horizontal ? thumb.x() : thumb.y(); }
};

struct SkinListViewPlace {
    int identifier = 0;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

}  // namespace sonoxa
