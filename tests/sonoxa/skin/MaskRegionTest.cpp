#include <gtest/gtest.h>

#include <QBitmap>
#include <QPainter>
#include <QRandomGenerator>
#include <string>

#include "sonoxa/skin/MaskRegion.h"
#include "tests/sonoxa/skin/SkinTestKit.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/TempDir.h"

namespace {

using sonoxa::RegionFromMaskBitmap;

const QRgb kMagenta = qRgb(255, 0, 255);
const QRgb kInk = qRgb(20, 90, 160);

// Qt's own region of the pixels that are not of the mask colour, from a one-bit mask (a
// region from a bitmap covers its set, black, pixels: those the mask marks "in" here).
QRegion oracle(const QImage& image, QRgb colour) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    return QRegion(QBitmap::fromImage(rgb.createMaskFromColor(colour, Qt::MaskInColor)));
}

void expectMatchesOracle(const QImage& mask, QRgb colour) {
    const auto region = RegionFromMaskBitmap(mask, colour);
    ASSERT_TRUE(region.has_value());
    const QRegion expected = oracle(mask, colour);
    EXPECT_TRUE(skintest::sameArea(*region, expected))
        << "ours " << region->rectCount() << " rects, Qt " << expected.rectCount();
    EXPECT_EQ(region->boundingRect(), expected.boundingRect());
}

// Vertical one-pixel stripes: `runs` opaque runs in each of `rows` rows, and then `extra`
// single runs in one last row, so the runs cross the batch size where a case wants.
QImage stripes(int runs, int rows, int extra) {
    QImage image = skintest::solid(2 * runs, rows + (extra > 0 ? 1 : 0), kMagenta);
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < runs; ++x) {
            image.setPixel(2 * x, y, kInk);
        }
    }
    for (int x = 0; x < extra; ++x) {
        image.setPixel(2 * x, rows, kInk);
    }
    return image;
}

QImage checkerboard(int width, int height, int cell) {
    QImage image = skintest::solid(width, height, kMagenta);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (((x / cell) + (y / cell)) % 2 == 0) {
                image.setPixel(x, y, kInk);
            }
        }
    }
    return image;
}

// Shapes a skin mask is made of: round buttons, a rounded outline, a diagonal bar.
QImage shapes(int width, int height) {
    QImage image = skintest::solid(width, height, kMagenta);
    QPainter p(&image);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(kInk));
    p.drawRoundedRect(QRect(4, 4, width - 8, height / 3), 14, 14);
    for (int i = 0; i < 6; ++i) {
        p.drawEllipse(QPoint(20 + i * (width - 40) / 5, height / 2), 11 + i, 9 + i);
    }
    p.drawPolygon(QPolygon({QPoint(0, height), QPoint(width / 2, height * 2 / 3),
                            QPoint(width, height), QPoint(width - 10, height)}));
    return image;
}

TEST(MaskRegion, NoBitmapGivesNone) {
    EXPECT_FALSE(RegionFromMaskBitmap(QImage(), kMagenta).has_value());
}

TEST(MaskRegion, AllMaskColourGivesAnEmptyRegionNotNone) {
    const auto region = RegionFromMaskBitmap(skintest::solid(31, 17, kMagenta), kMagenta);
    ASSERT_TRUE(region.has_value());
    EXPECT_TRUE(region->isEmpty());
}

TEST(MaskRegion, NoMaskColourGivesTheWholeRectangle) {
    const auto region = RegionFromMaskBitmap(skintest::solid(31, 17, kInk), kMagenta);
    ASSERT_TRUE(region.has_value());
    EXPECT_TRUE(skintest::sameArea(*region, QRegion(0, 0, 31, 17)));
}

struct BatchCase {
    const char* name;
    int runs, rows, extra;
};

class MaskRegionBatches : public testing::TestWithParam<BatchCase> {};

TEST_P(MaskRegionBatches, TheRegionDoesNotDependOnWhereTheBatchesFall) {
    const BatchCase& c = GetParam();
    expectMatchesOracle(stripes(c.runs, c.rows, c.extra), kMagenta);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, MaskRegionBatches,
    testing::Values(BatchCase{"exactly_one_batch", 40, 50, 0},    // 2000
                    BatchCase{"one_past_a_batch", 40, 50, 1},     // 2001
                    BatchCase{"two_batches", 40, 100, 0},         // 4000
                    BatchCase{"batch_ends_mid_row", 37, 60, 11},  // 2231, rows cut
                    BatchCase{"one_run_per_row", 1, 4500, 0},     // tall, coalesced
                    BatchCase{"wide_rows", 1500, 3, 700}),        // batches inside rows
    [](const auto& tc) { return std::string(tc.param.name); });

TEST(MaskRegion, CheckerboardsAndShapesMatchQtsOwnRegion) {
    expectMatchesOracle(checkerboard(97, 83, 1), kMagenta);
    expectMatchesOracle(checkerboard(300, 200, 7), kMagenta);
    expectMatchesOracle(shapes(240, 160), kMagenta);
    QImage noise(180, 140, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < noise.height(); ++y) {
        for (int x = 0; x < noise.width(); ++x) {
            noise.setPixel(x, y, random.bounded(3) == 0 ? kMagenta : kInk);
        }
    }
    expectMatchesOracle(noise, kMagenta);
}

TEST(MaskRegion, EachChannelIsComparedWithItsOwn) {
    // Pixels off the colour by one in a single channel, and the colour with red and blue
    // swapped, are all inside the region.
    QImage image = skintest::solid(5, 1, kMagenta);
    image.setPixel(1, 0, qRgb(254, 0, 255));
    image.setPixel(2, 0, qRgb(255, 1, 255));
    image.setPixel(3, 0, qRgb(255, 0, 254));
    const auto region = RegionFromMaskBitmap(image, kMagenta);
    EXPECT_TRUE(skintest::sameArea(*region, QRegion(1, 0, 3, 1)));

    QImage swapped = skintest::solid(2, 1, qRgb(0, 0, 255));
    swapped.setPixel(1, 0, qRgb(255, 0, 0));
    EXPECT_TRUE(
        skintest::sameArea(*RegionFromMaskBitmap(swapped, qRgb(255, 0, 0)), QRegion(0, 0, 1, 1)));
}

TEST(MaskRegion, ToleranceWidensEachChannelUpwardsOnly) {
    QImage image(4, 1, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(10, 10, 10));
    image.setPixel(1, 0, qRgb(15, 12, 10));  // within (5, 2, 0) above
    image.setPixel(2, 0, qRgb(16, 10, 10));  // red one too far
    image.setPixel(3, 0, qRgb(9, 10, 10));   // below the colour
    const auto region = RegionFromMaskBitmap(image, qRgb(10, 10, 10), qRgb(5, 2, 0));
    EXPECT_TRUE(skintest::sameArea(*region, QRegion(2, 0, 2, 1)));
    // The range stops at 255.
    const auto top = RegionFromMaskBitmap(skintest::solid(3, 3, qRgb(255, 255, 255)),
                                          qRgb(250, 250, 250), qRgb(100, 100, 100));
    EXPECT_TRUE(top->isEmpty());
}

// BMP files another program wrote, at the depths skins come in: what Qt reads back from each
// gives the same region as Qt's own mask of those pixels, and the lossless ones the region of
// the drawing itself.
TEST(MaskRegion, BmpFilesOfSeveralDepthsMatchQtsOwnRegion) {
    testsupport::TempDir dir;
    const QImage drawing = shapes(160, 120);
    ASSERT_TRUE(drawing.save(QString::fromStdString((dir / "mask.png").string()), "PNG"));
    const auto expected = RegionFromMaskBitmap(drawing, kMagenta);
    const struct {
        const char* pixelFormat;
        bool lossless;
    } depths[] = {{"bgr24", true},     {"bgra", true},  {"rgb565le", false},
                  {"rgb555le", false}, {"pal8", false}, {"rgb8", false}};
    for (const auto& depth : depths) {
        SCOPED_TRACE(depth.pixelFormat);
        const auto bmp = dir / (std::string(depth.pixelFormat) + ".bmp");
        ASSERT_TRUE(testsupport::runFfmpeg(
            {"-i", (dir / "mask.png").string(), "-pix_fmt", depth.pixelFormat, bmp.string()}));
        const QImage read(QString::fromStdString(bmp.string()));
        ASSERT_FALSE(read.isNull());
        expectMatchesOracle(read, kMagenta);
        if (depth.lossless) {
            EXPECT_TRUE(skintest::sameArea(*RegionFromMaskBitmap(read, kMagenta), *expected));
        }
    }
    // A one-bit mask: black is the mask colour.
    const auto mono = dir / "mono.bmp";
    ASSERT_TRUE(testsupport::runFfmpeg({"-i", (dir / "mask.png").string(), "-vf",
                                        "format=gray,lutyuv=y='if(gt(val,100),255,0)'", "-pix_fmt",
                                        "monob", mono.string()}));
    const QImage monoRead(QString::fromStdString(mono.string()));
    ASSERT_FALSE(monoRead.isNull());
    expectMatchesOracle(monoRead, qRgb(0, 0, 0));
}

}  // namespace
