/*
 * Turns the pixels outside a mask colour into a QRegion. The scan walks each row of 32-bit pixels
 * and hands its horizontal runs to RegionBuilder, which merges equal rows into taller rectangles
 * and unites them in batches. Runs must arrive top to bottom and left to right, since the builder
 * closes a row as soon as y changes.
 */
#include "sonoxa/skin/MaskRegion.h"

#include <QRect>
#include <algorithm>
#include <vector>

namespace sonoxa {

namespace {

// Inclusive range of one channel: colour 250 with tolerance 10 holds 250 to 255, while 249 is
// outside because the tolerance reaches upwards only.
struct ChannelRange {
    int low;
    int high;

    ChannelRange(int c, int t) : low(c), high(std::min(255, c + t)) {}
    bool holds(int v) const { return v >= low && v <= high; }
};

// Collects one-pixel-high runs row by row into y-x banded rectangles, a row that repeats the
// row above extending its band, and turns every batch into a region united into the result.
class RegionBuilder {
  public:
    RegionBuilder() { rects_.reserve(kMaskRegionBatch); }

    void add(int left, int right, int y) {
        if (y != rowY_) {
            // The finished row is stored while rowY_ still names it; moving rowY_ first would
            // place its runs too low.
            endRow();
            rowY_ = y;
        }
        row_.push_back({left, right});
        // Runs are counted, not rectangles, so a batch can end in mid-row; the rest of that row
        // opens the next batch and the union joins the pieces.
        if (++pending_ == kMaskRegionBatch) {
            flush();
        }
    }

    QRegion finish() {
        flush();
        return result_;
    }

  private:
    struct Run {
        int left;
        int right;
        bool operator==(const Run&) const = default;
    };

    bool rowRepeatsLastBand() const {
        // The row must have as many runs as the last band and start exactly where that band ends;
        // after a blank row the gap forces a new band.
        if (rects_.size() - bandStart_ != row_.size() || rects_.empty() ||
            rects_.back().y() + rects_.back().height() != rowY_) {
            return false;
        }
        for (std::size_t i = 0; i < row_.size(); ++i) {
            const QRect& r = rects_[bandStart_ + i];
            if (!(Run{r.x(), r.x() + r.width()} == row_[i])) {
                return false;
            }
        }
        return true;
    }

    void endRow() {
        if (row_.empty()) {
            return;
        }
        if (rowRepeatsLastBand()) {
            for (std::size_t i = bandStart_; i < rects_.size(); ++i) {
                rects_[i].setHeight(rects_[i].height() + 1);
            }
        } else {
            bandStart_ = rects_.size();
            for (const Run& run : row_) {
                rects_.emplace_back(run.left, rowY_, run.right - run.left, 1);
            }
        }
        row_.clear();
    }

    void flush() {
        endRow();
        QRegion batch;
        // setRects needs sorted, non-overlapping bands whose rectangles share top and height,
        // which endRow keeps by extending a band as a whole.
        batch.setRects(rects_.data(), static_cast<int>(rects_.size()));
        result_ = result_.isEmpty() ? batch : result_.united(batch);
        rects_.clear();
        bandStart_ = 0;
        pending_ = 0;
    }

    std::vector<QRect> rects_;
    std::vector<Run> row_;
    std::size_t bandStart_ = 0;
    int rowY_ = -1;
    int pending_ = 0;
    QRegion result_;
};

template <typename IsMaskColour>
QRegion scanRuns(const QImage& pixels, IsMaskColour isMaskColour) {
    const int w = pixels.width();
    RegionBuilder builder;
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            // Runs are half-open: in a row of 6 with mask pixels at 0 and 4 they are [1,4) and
            // [5,6). The outer ++x steps over the mask pixel that ended the run.
            const int x0 = x;
            while (x < w && !isMaskColour(row[x])) {
                ++x;
            }
            if (x > x0) {
                builder.add(x0, x, y);
            }
        }
    }
    return builder.finish();
}

}  // namespace

std::optional<QRegion> RegionFromMaskBitmap(const QImage& bitmap, QRgb colour, QRgb tolerance) {
    if (bitmap.isNull()) {
        return std::nullopt;
    }
    const QImage pixels = bitmap.format() == QImage::Format_RGB32
                              ? bitmap
                              : bitmap.convertToFormat(QImage::Format_RGB32);
    if (pixels.isNull()) {
        return std::nullopt;
    }
    if ((tolerance & 0xFFFFFFu) == 0) {  // what every skin asks for: one exact colour
        const QRgb exact = colour & 0xFFFFFFu;
        return scanRuns(pixels, [exact](QRgb p) { return (p & 0xFFFFFFu) == exact; });
    }
    const ChannelRange red(qRed(colour), qRed(tolerance));
    const ChannelRange green(qGreen(colour), qGreen(tolerance));
    const ChannelRange blue(qBlue(colour), qBlue(tolerance));
    return scanRuns(pixels, [&](QRgb p) {
        return red.holds(qRed(p)) && green.holds(qGreen(p)) && blue.holds(qBlue(p));
    });
}

}  // namespace sonoxa
