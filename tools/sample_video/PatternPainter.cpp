/*
 * Fills the planes of one picture in painter's order: colour bars, then the box over them, then
 * the black strip with its sweep bar and counter blocks. paint derives all positions from the
 * frame number and keeps no state, so frames can be painted in any order and give the same result.
 * Bars and strip together cover the whole picture, so nothing of the buffer's earlier content
 * shows through. Every rectangle goes through fill, which clips it and converts its colour.
 */
#include "tools/sample_video/PatternPainter.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace sample_video {

namespace {

std::uint8_t clampByte(int value) {
    return static_cast<std::uint8_t>(std::clamp(value, 0, 255));
}

}  // namespace

PatternPainter::PatternPainter(int width, int height, int framesPerSecond)
    : width_(width), height_(height), framesPerSecond_(framesPerSecond) {}

// BT.601 studio range, what MPEG-1 players assume.
void PatternPainter::fill(const YuvPlanes& planes, int x0, int y0, int x1, int y1, Rgb c) const {
    // The end coordinates are exclusive. Clipping first keeps the memset calls inside the planes,
    // and a rectangle that is inverted or wholly outside ends up empty and is dropped by the test
    // below.
    x0 = std::clamp(x0, 0, width_);
    x1 = std::clamp(x1, 0, width_);
    y0 = std::clamp(y0, 0, height_);
    y1 = std::clamp(y1, 0, height_);
    if (x0 >= x1 || y0 >= y1) {
        return;
    }
    // White has 220 * 255 + 128 = 56228, which divided by 256 is 219, so luma is 235; black gives
    // 16.
    const std::uint8_t luma = clampByte(16 + (66 * c.r + 129 * c.g + 25 * c.b + 128) / 256);
    // Each chroma row of weights sums to zero, so a grey gives exactly 128 here and for cr.
    const std::uint8_t cb = clampByte(128 + (-38 * c.r - 74 * c.g + 112 * c.b + 128) / 256);
    const std::uint8_t cr = clampByte(128 + (112 * c.r - 94 * c.g - 18 * c.b + 128) / 256);
    for (int y = y0; y < y1; ++y) {
        std::memset(planes.y + y * planes.yStride + x0, luma, static_cast<std::size_t>(x1 - x0));
    }
    // Chroma edges round outwards so an odd pixel edge still gets colour: x from 3 to 5 covers
    // chroma columns 1 and 2. Neighbouring fills may share such a sample, and the later one wins.
    const int cx0 = x0 / 2;
    const int cx1 = (x1 + 1) / 2;
    for (int y = y0 / 2; y < (y1 + 1) / 2; ++y) {
        std::memset(planes.u + y * planes.chromaStride + cx0, cb,
                    static_cast<std::size_t>(cx1 - cx0));
        std::memset(planes.v + y * planes.chromaStride + cx0, cr,
                    static_cast<std::size_t>(cx1 - cx0));
    }
}

void PatternPainter::paint(int frame, const YuvPlanes& planes) const {
    static constexpr std::array<Rgb, 7> kBars{{{191, 191, 191},
                                               {191, 191, 0},
                                               {0, 191, 191},
                                               {0, 191, 0},
                                               {191, 0, 191},
                                               {191, 0, 0},
                                               {0, 0, 191}}};
    static constexpr std::array<Rgb, 4> kBoxColours{
        {{255, 255, 255}, {16, 16, 16}, {255, 128, 0}, {0, 96, 255}}};
    const int barsBottom = height_ * 2 / 3;
    const int barCount = static_cast<int>(kBars.size());
    for (int i = 0; i < barCount; ++i) {
        // Both edges come from the same formula, so bars meet without a gap: at width 320 the
        // first ends at 45, where the second starts.
        fill(planes, width_ * i / barCount, 0, width_ * (i + 1) / barCount, barsBottom,
             kBars[static_cast<std::size_t>(i)]);
    }

    // The box crosses the picture and back every two seconds, changing colour each second.
    const int second = frame / framesPerSecond_;
    const int withinSecond = frame % framesPerSecond_;
    const int box = std::max(height_ / 4, 2);
    const int travel = width_ - box;
    // At 25 frames a second, an even second runs 0 to 24 and an odd one 25 down to 1, so the box
    // turns without a jump.
    const int phase = (second % 2 == 0) ? withinSecond : framesPerSecond_ - withinSecond;
    const int boxX = travel * phase / framesPerSecond_;
    const int boxY = (barsBottom - box) / 2;
    fill(planes, boxX, boxY, boxX + box, boxY + box,
         kBoxColours[static_cast<std::size_t>(second) % kBoxColours.size()]);

    const int stripTop = barsBottom;
    const int stripMiddle = barsBottom + (height_ - barsBottom) / 2;
    fill(planes, 0, stripTop, width_, height_, {0, 0, 0});
    // The added one makes the bar reach the full width on the last frame of each second.
    const int sweep = width_ * (withinSecond + 1) / framesPerSecond_;
    fill(planes, 0, stripTop + 1, sweep, stripMiddle - 1, {160, 160, 160});
    constexpr int kCounterBits = 8;
    for (int bit = 0; bit < kCounterBits; ++bit) {
        // Bit 0 is the rightmost block. Eight bits wrap after 255 seconds.
        const int x0 = width_ * (kCounterBits - 1 - bit) / kCounterBits;
        const int x1 = width_ * (kCounterBits - bit) / kCounterBits;
        const Rgb colour = (second >> bit) & 1 ? Rgb{255, 255, 255} : Rgb{48, 48, 48};
        fill(planes, x0 + 1, stripMiddle + 1, x1 - 1, height_ - 1, colour);
    }
}

}  // namespace sample_video
