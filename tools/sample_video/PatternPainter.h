#pragma once

#include <cstdint>

namespace sample_video {

// The three planes of a 4:2:0 picture (chroma at half width and height).
struct YuvPlanes {
    std::uint8_t* y;
    int yStride;
    std::uint8_t* u;
    std::uint8_t* v;
    int chromaStride;
};

// Paints frame n of the test pattern: colour bars with a box bouncing across them, and below a
// bar that sweeps once a second beside blocks counting the seconds in binary. Every part is big
// enough to follow in a 96x64 thumbnail.
class PatternPainter {
  public:
    PatternPainter(int width, int height, int framesPerSecond);

    void paint(int frame, const YuvPlanes& planes) const;

  private:
    struct Rgb {
        int r;
        int g;
        int b;
    };
    void fill(const YuvPlanes& planes, int x0, int y0, int x1, int y1, Rgb colour) const;

    int width_;
    int height_;
    int framesPerSecond_;
};

}  // namespace sample_video
