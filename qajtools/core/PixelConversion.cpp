/*
 * Packs 8-bit colour channels into 16-bit pixels, one at a time or for a whole block, and unpacks
 * them again. Unpacking needs the same colour option as packing, otherwise red and blue come back
 * swapped.
 */
#include "qajtools/core/PixelConversion.h"

#include <cassert>

namespace qaj {

namespace {

constexpr std::uint32_t kWhite = 0xffffffffu;

std::uint16_t convert(std::uint32_t argb, bool colorChange) {
    return toPixel565(static_cast<std::uint8_t>(argb >> 16), static_cast<std::uint8_t>(argb >> 8),
                      static_cast<std::uint8_t>(argb), colorChange);
}

}  // namespace

std::uint16_t toPixel565(std::uint8_t r, std::uint8_t g, std::uint8_t b, bool colorChange) {
    const unsigned high = colorChange ? r : b;
    const unsigned low = colorChange ? b : r;
    // Example: r 255, g 128, b 0 gives 0xFC00 with the option on and 0x041F with it off.
    return static_cast<std::uint16_t>(((high >> 3) << 11) | ((static_cast<unsigned>(g) >> 2) << 5) |
                                      (low >> 3));
}

std::uint32_t fromPixel565(std::uint8_t high, std::uint8_t low, bool colorChange) {
    const unsigned value = static_cast<unsigned>(high) << 8 | low;
    // The bits dropped in packing are not restored, so white comes back as 0xfff8fcf8.
    const unsigned top = (value >> 11) << 3;
    const unsigned green = ((value >> 5) & 0x3F) << 2;
    const unsigned bottom = (value & 0x1F) << 3;
    const unsigned r = colorChange ? top : bottom;
    const unsigned b = colorChange ? bottom : top;
    return 0xff000000u | r << 16 | green << 8 | b;
}

void convertBlock(const PixelSource& source, int x0, int y0, int width, int height,
                  bool colorChange, std::span<std::uint8_t> out) {
    assert(out.size() >= static_cast<std::size_t>(2 * width * height));
    std::size_t at = 0;
    for (int y = y0; y < y0 + height; ++y) {
        const bool rowInside = y >= 0 && y < source.height;
        // The row address is formed only for rows that exist; the null pointer of other rows is
        // never read, because `inside` also requires `rowInside`.
        const std::uint32_t* row =
            rowInside ? source.pixels + static_cast<std::ptrdiff_t>(y) * source.stride : nullptr;
        // The block may start left of the source: with x0 = -2, two white pixels precede column 0.
        for (int x = x0; x < x0 + width; ++x) {
            const bool inside = rowInside && x >= 0 && x < source.width;
            const std::uint16_t value = convert(inside ? row[x] : kWhite, colorChange);
            out[at++] = static_cast<std::uint8_t>(value >> 8);
            out[at++] = static_cast<std::uint8_t>(value);
        }
    }
}

}  // namespace qaj
