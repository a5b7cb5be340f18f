#pragma once

#include <cstdint>
#include <span>

namespace qaj {

// One 16-bit pixel of a clip picture, 5-6-5, stored high byte first. With the colour option
// off blue takes the high bits (the players' native order), with it on red does.
std::uint16_t toPixel565(std::uint8_t r, std::uint8_t g, std::uint8_t b, bool colorChange);

// The colour a stored pixel stands for, as 0xffRRGGBB (low bits of each field left zero).
std::uint32_t fromPixel565(std::uint8_t high, std::uint8_t low, bool colorChange);

// A window onto 0xffRRGGBB pixels, as a grabbed screen or a decoded picture gives them.
struct PixelSource {
    const std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;  // in pixels
};

// Converts the width x height block at (x0, y0) of `source` into `out`, rows top to bottom,
// two bytes a pixel. Samples outside the source count as white, as an unreadable screen
// pixel does. `out` must hold 2 * width * height bytes.
void convertBlock(const PixelSource& source, int x0, int y0, int width, int height,
                  bool colorChange, std::span<std::uint8_t> out);

}  // namespace qaj
