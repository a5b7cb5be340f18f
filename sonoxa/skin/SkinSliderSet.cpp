/*
 * Paints the sliders' thumbs and bars onto the skin's composed surface, and turns thumb positions
 * into volume levels and seek percentages. The records here hold the geometry, while the current
 * thumb rectangles live in the Skin under the same indexes, so it needs a rectangle for each
 * slider. A change of position goes erase, move, draw, because the erase works from the thumb's
 * old rectangle. HitTestSliders and DragSlider also use the Skin's press state: its drag anchor
 * must hold the mouse position of the press before the first drag step, and each step then
 * replaces it.
 */
#include "sonoxa/skin/SkinSliderSet.h"

#include <algorithm>
#include <cstdint>

#include "common/abi/CommandIds.h"
#include "sonoxa/skin/Skin.h"
#include "sonoxa/skin/SurfaceCopy.h"

namespace sonoxa {

namespace {

// 64 bits wide so that a distance times this value is computed without overflow: 40000 * 65535 is
// already more than a 32-bit int holds.
constexpr std::int64_t kFullVolume = 65535;

// Low bound first, then the high one: an inverted range ends at its high bound.
int clampLowThenHigh(int v, int low, int high) {
    // std::clamp requires low <= high, which a skin's track need not satisfy. With low 10 and high
    // 3, a v of 5 becomes 10 and then 3.
    v = v < low ? low : v;
    return v > high ? high : v;
}

const SkinSlider& at(const std::vector<SkinSlider>& sliders, int index) {
    return sliders[static_cast<std::size_t>(index)];
}

// The bar between the track's start and the thumb: from x0 to the thumb's right edge, or from
// the thumb's top edge down to y1. A thumb beyond the end leaves no bar.
QRect fillRect(const SkinSlider& s, const QRect& thumb) {
    // QRect's corner points are inclusive while y1 is exclusive, hence y1 - 1. Horizontally, x0 =
    // 10 and a thumb covering 30 to 37 give a bar from 10 to 37, thumb included.
    const QRect bar =
        s.horizontal ? QRect(QPoint(s.x0, thumb.top()), QPoint(thumb.right(), thumb.bottom()))
                     : QRect(QPoint(thumb.left(), thumb.top()), QPoint(thumb.right(), s.y1 - 1));
    return bar.isValid() ? bar : QRect();
}

// The thumb blended through its mask over the main face: white mask pixels show the thumb.
void blendMaskedThumb(QImage& surface, const QRect& box, const QImage& face, const SkinSlider& s,
                      const QRect& thumb) {
    // The loop below indexes the rows of the surface and the face without checks, so the area must
    // lie inside both. The thumb and mask pictures may be smaller; pixel() reads 0 outside them.
    const QRect area = thumb & box & surface.rect() & face.rect();
    // Added to a window point, these give the point in each picture. With the thumb at (100, 20)
    // and its source at (0, 40), toThumb is (-100, 20), so window point (103, 22) reads (3, 42).
    const QPoint toThumb = s.thumbSource.topLeft() - thumb.topLeft();
    const QPoint toMask = QPoint(s.thumbMaskX, s.thumbMaskY) - thumb.topLeft();
    const auto pixel = [](const QImage& image, QPoint p) -> QRgb {
        return image.valid(p) ? reinterpret_cast<const QRgb*>(image.constScanLine(p.y()))[p.x()]
                              : 0u;
    };
    for (int y = area.top(); y <= area.bottom(); ++y) {
        auto* to = reinterpret_cast<QRgb*>(surface.scanLine(y));
        const auto* under = reinterpret_cast<const QRgb*>(face.constScanLine(y));
        for (int x = area.left(); x <= area.right(); ++x) {
            const QPoint p(x, y);
            // The mask works bit by bit, so 0xFF0000 takes red from the thumb and the other
            // channels from the face. A missing mask reads as 0 and leaves the face alone.
            const QRgb mask = pixel(s.thumbMask, p + toMask) & 0xFFFFFFu;
            const QRgb picture = pixel(s.thumbBitmap, p + toThumb);
            to[x] = 0xFF000000u | (under[x] & ~mask) | (picture & mask);
        }
    }
}

}  // namespace

QRect& SkinSliderSet::thumbOf(int index) {
    // The index is not checked here; callers pass one that FindSlider or has() has accepted.
    return skin_.thumbRects()[static_cast<std::size_t>(index)];
}

int SkinSliderSet::FindSlider(int command) const {
    for (std::size_t i = 0; i < sliders_.size(); ++i) {
        if (sliders_[i].command == command) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool SkinSliderSet::has(int index) const {
    return index >= 0 && index < count();
}

int SkinSliderSet::DrawThumb(const QRect& thumb, int index, bool toScreen) {
    if (!has(index)) {
        return 0;
    }
    const SkinSlider& s = at(sliders_, index);
    // A masked thumb is blended with the main face, not with what the surface holds. The whole box
    // of travel plus one thumb size is therefore restored first, which also removes a thumb drawn
    // elsewhere in it.
    if (s.thumbMaskUsed) {
        const QImage& face = skin_.mainFace().face;
        const QRect box(QPoint(s.x0, s.y0), QPoint(s.x1 + s.thumbSource.width() - 1,
                                                   s.y1 + s.thumbSource.height() - 1));
        copyPixels(skin_.surface(), box, face, box.topLeft());
        blendMaskedThumb(skin_.surface(), box, face, s, thumb);
    } else {
        copyPixels(skin_.surface(), thumb, s.thumbBitmap, s.thumbSource.topLeft(), &s.region);
    }
    if (toScreen) {
        skin_.host().showSurface(thumb);
    }
    return s.leadingEdge(thumb) - s.start();
}

void SkinSliderSet::EraseThumb(const QRect& thumb, int index, bool toScreen) {
    if (!has(index)) {
        return;
    }
    const SkinSlider& s = at(sliders_, index);
    // The face is looked up under the middle of the slider's region, so a slider on a subface is
    // erased with that subface's picture. Subtracting imageX and imageY turns window coordinates
    // into picture coordinates.
    const QImage& face =
        skin_.faceBitmaps(skin_.faceIndexAt(boxCentre(s.region.boundingRect()))).face;
    copyPixels(skin_.surface(), thumb, face, thumb.topLeft() - QPoint(s.imageX, s.imageY),
               &s.region);
    if (toScreen) {
        skin_.host().showSurface(thumb);
    }
}

int SkinSliderSet::DrawFill(const QRect& thumb, int index, bool toScreen) {
    if (!has(index)) {
        return 0;
    }
    const SkinSlider& s = at(sliders_, index);
    const int faceIndex = skin_.faceIndexAt(boxCentre(s.region.boundingRect()));
    const FaceBitmaps& face = skin_.faceBitmaps(faceIndex);
    const QRect bar = fillRect(s, thumb);
    // The filled look comes from the back picture for a face index of 0 or more, and from the over
    // picture for a negative one.
    copyPixels(skin_.surface(), bar, faceIndex >= 0 ? face.back : face.over,
               bar.topLeft() - QPoint(s.imageX, s.imageY), &s.region);
    if (toScreen && !bar.isEmpty()) {
        skin_.host().showSurface(bar);
    }
    return s.leadingEdge(thumb) - s.start();
}

void SkinSliderSet::EraseFill(const QRect& thumb, int index, bool toScreen) {
    if (!has(index)) {
        return;
    }
    const SkinSlider& s = at(sliders_, index);
    const FaceBitmaps& face =
        skin_.faceBitmaps(skin_.faceIndexAt(boxCentre(s.region.boundingRect())));
    const QRect bar = fillRect(s, thumb);
    copyPixels(skin_.surface(), bar, face.face, bar.topLeft() - QPoint(s.imageX, s.imageY),
               &s.region);
    if (toScreen && !bar.isEmpty()) {
        skin_.host().showSurface(bar);
    }
}

// Must run before moveThumb: the stored rectangle still says where the old thumb or bar is. After
// a move back, the shorter bar would leave the old one's end on the surface.
void SkinSliderSet::eraseByStyle(int index) {
    if (at(sliders_, index).thumbBitmapUsed) {
        EraseThumb(thumbOf(index), index, true);
    } else {
        EraseFill(thumbOf(index), index, true);
    }
}

void SkinSliderSet::drawByStyle(int index) {
    if (at(sliders_, index).thumbBitmapUsed) {
        DrawThumb(thumbOf(index), index, true);
    } else {
        DrawFill(thumbOf(index), index, true);
    }
}

// Changes the stored rectangle along the slider's axis only, keeping its size; painting is left to
// the caller.
void SkinSliderSet::moveThumb(int index, int leadingEdge) {
    const SkinSlider& s = at(sliders_, index);
    QRect& thumb = thumbOf(index);
    thumb.moveTo(s.horizontal ? leadingEdge : thumb.x(), s.horizontal ? thumb.y() : leadingEdge);
}

int SkinSliderSet::DragSlider(int c, int command) {
    const int index = FindSlider(command);
    if (index < 0) {
        return 0;
    }
    const SkinSlider& s = at(sliders_, index);
    const int a = s.leadingEdge(thumbOf(index));
    int& anchor = s.horizontal ? skin_.press().dragAnchorX : skin_.press().dragAnchorY;
    // The cast restores the sign of a 16-bit coordinate: 65531 becomes -5. The clamp then keeps a
    // mouse far off the track from counting further than the thumb's outer edge.
    c = clampLowThenHigh(static_cast<std::int16_t>(c & 0xFFFF), s.start(),
                         s.end() + s.thumbExtent());
    // The thumb moves by the mouse's way since the last step: with its edge at 40, the anchor at
    // 45 and the mouse at 52, it goes to 47.
    const int n = clampLowThenHigh(c + a - anchor, s.start(), s.end());
    eraseByStyle(index);
    moveThumb(index, n);
    if (s.thumbBitmapUsed) {
        // The track is redrawn before the thumb, so that the thumb ends up on top.
        if (command == cmd::kPositionSlider) {
            skin_.RedrawPositionTrack(index, true);
        }
        DrawThumb(thumbOf(index), index, true);
    } else {
        DrawFill(thumbOf(index), index, true);
    }
    anchor = c;
    return n - s.start();
}

void SkinSliderSet::SetSliderPosition(int command, int v) {
    const int index = FindSlider(command);
    if (index < 0) {
        return;
    }
    const SkinSlider& s = at(sliders_, index);
    // v is a window coordinate along the axis, not an offset from the start as DragSlider returns.
    v = clampLowThenHigh(v, s.start(), s.end() + s.thumbExtent());
    if (v == s.leadingEdge(thumbOf(index))) {
        return;
    }
    eraseByStyle(index);
    moveThumb(index, v);
    drawByStyle(index);
}

// Returns the command of the first slider whose track, widened by the thumb along the axis, holds
// the point, edges included. On a miss it returns 0 and lastSliderHit keeps its earlier value.
int SkinSliderSet::HitTestSliders(int x, int y) {
    for (std::size_t i = 0; i < sliders_.size(); ++i) {
        const SkinSlider& s = sliders_[i];
        const int right = s.horizontal ? s.x1 + s.thumbSource.width() : s.x1;
        const int bottom = s.horizontal ? s.y1 : s.y1 + s.thumbSource.height();
        if (x >= s.x0 && x <= right && y >= s.y0 && y <= bottom) {
            skin_.press().lastSliderHit = static_cast<int>(i);
            return s.command;
        }
    }
    return 0;
}

void SkinSliderSet::ApplyVolumeFromSlider() {
    const int index = FindSlider(cmd::kVolumeSlider);
    if (index < 0 || at(sliders_, index).travel() == 0) {
        return;
    }
    const SkinSlider& s = at(sliders_, index);
    const QRect& thumb = thumbOf(index);
    // A vertical slider is loudest at the top, so its distance counts upwards from y1. With a
    // travel of 100 and the thumb 50 along, the volume is 50 * 65535 / 100 = 32767. The clamp is
    // needed because SetSliderPosition lets the thumb go past the end.
    const std::int64_t along = s.horizontal ? thumb.x() - s.x0 : s.y1 - thumb.y();
    const auto volume = static_cast<int>(
        std::clamp(along * kFullVolume / s.travel(), std::int64_t{0}, kFullVolume));
    skin_.host().setMasterVolume(volume, volume);
}

void SkinSliderSet::ShowVolumeOnSlider() {
    // While the mouse is captured the thumb stays where the user has it; a volume update must not
    // pull it away.
    if (skin_.press().captured) {
        return;
    }
    const int index = FindSlider(cmd::kVolumeSlider);
    if (index < 0) {
        return;
    }
    const SkinSlider& s = at(sliders_, index);
    const MasterVolume master = skin_.host().masterVolume();
    // One thumb stands for two channels, so the louder one places it. At 32768 and a travel of 100
    // it moves 50 from the quiet end.
    const std::int64_t v =
        std::clamp<std::int64_t>(std::max(master.left, master.right), 0, kFullVolume);
    const std::int64_t moved = std::int64_t{s.travel()} * v / kFullVolume;
    eraseByStyle(index);
    moveThumb(index, static_cast<int>(s.horizontal ? s.x0 + moved : s.y1 - moved));
    drawByStyle(index);
}

void SkinSliderSet::SeekFromSlider(int offset) {
    if (skin_.host().mainState(kStatePlaying) == 0) {
        return;
    }
    const int index = FindSlider(cmd::kPositionSlider);
    // A travel of 0 would divide by zero below. Otherwise the offset becomes a whole percentage,
    // rounded towards zero: 50 of 200 gives 25.
    if (index < 0 || at(sliders_, index).travel() == 0) {
        return;
    }
    skin_.host().seekToPercent(offset * 100 / at(sliders_, index).travel());
}

}  // namespace sonoxa
