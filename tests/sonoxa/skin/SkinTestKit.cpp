/*
 * Writes a complete small skin to disk, with pictures whose pixels carry their own position and
 * picture number, so that a test can tell from a drawn pixel where it came from. writeLabSkin
 * assembles it from the image helpers, a cursor file and the ini text below, and needs its folder
 * to exist already. The ini's coordinates, the mask shapes and the numbers expected by the tests
 * depend on one another, so a change to one has to be carried through the others.
 */
#include "tests/sonoxa/skin/SkinTestKit.h"

#include <QString>
#include <fstream>
#include <stdexcept>

#include "sonoxa/skin/CursorFile.h"
#include "tests/support/MediaFixtures.h"

namespace skintest {

QImage tagged(int width, int height, int tag) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.setPixel(x, y, qRgb(x & 0xFF, y & 0xFF, tag));
        }
    }
    return image;
}

QImage solid(int width, int height, QRgb colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// The image is taken by value, so painting leaves the caller's picture as it was. The loops
// include right() and bottom(), because a QRect's last pixel is its start plus its size minus one.
QImage withRects(QImage base, const std::vector<QRect>& rects, QRgb colour) {
    for (const QRect& r : rects) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            for (int x = r.left(); x <= r.right(); ++x) {
                base.setPixel(x, y, colour);
            }
        }
    }
    return base;
}

void saveBmp(const std::filesystem::path& file, const QImage& image) {
    // A failed write throws here, so a test stops at its set-up instead of failing later on a
    // wrong pixel.
    if (!image.save(QString::fromStdString(file.string()), "BMP")) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

void writeText(const std::filesystem::path& file, const std::string& text) {
    // Binary mode keeps the line ends as given. The temporary stream closes at the end of the
    // statement, so the file is complete on return.
    std::ofstream(file, std::ios::binary) << text;
}

std::filesystem::path makeSkinsFolder(const std::filesystem::path& app) {
    // An existing folder is accepted, and a missing parent is created too.
    std::filesystem::create_directories(app / "SKINS");
    return app / "SKINS";
}

QRgb pixelAt(const QImage& image, int x, int y) {
    // QImage reports an RGB32 pixel with alpha 0xFF; without the mask it would differ from a
    // colour made by rgb().
    return image.pixel(x, y) & 0xFFFFFFu;
}

bool sameArea(const QRegion& a, const QRegion& b) {
    return a.xored(b).isEmpty();
}

namespace {

// The same colour as MASKCOLOR in the ini; the two must change together.
const QRgb kMagenta = qRgb(255, 0, 255);
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kWhite = qRgb(255, 255, 255);

// The trailing pair 180,20 on BUTTON3 and SLIDER3 repeats the POS of SUBFACE1, and 20,90 on
// BUTTON4 that of SUBFACE2. Keywords and the cursor's name are spelt in mixed case on purpose of
// the data: RECT and rect, H and h, hand.cur and HAND.CUR.
const char* const kLabIni = R"([MAIN]
SUBFACENUM=2
BUTTONNUM=5
SLIDERNUM=4
LISTVIEWNUM=2
[MAINBMP]
FACEBM=face.bmp
BACKBM=back.bmp
OVERBM=over.bmp
GRAYBM=gray.bmp
BTNMASK=mask.bmp
MASKCOLOR=255,0,255
[SUBFACE1]
FACEBM=s1face.bmp
BACKBM=s1back.bmp
OVERBM=s1over.bmp
GRAYBM=s1gray.bmp
BTNMASK=s1mask.bmp
POS=180,20
SHOW=1
MASKCOLOR=255,0,255
[SUBFACE2]
FACEBM=s2face.bmp
BACKBM=s2back.bmp
OVERBM=s2over.bmp
GRAYBM=s2gray.bmp
BTNMASK=s2mask.bmp
POS=20,90
SHOW=0
[BTNINFO]
BUTTON0=50050,20,20,40,30,0,0,Add files,hand.cur,RECT
BUTTON1=50051,30,25,50,35,5,3,Search,HAND.CUR,rect
BUTTON2=50062,60,20,80,40,0,0,Play,hand.cur,mask,0,0,0
BUTTON3=50057,185,25,195,35,180,20,MP3,,RECT
BUTTON4=50071,25,95,35,105,20,90,Songs,,MASK,0,0,0
[SLIDER]
SLIDER0=51000,H,20,60,100,70,0,0,10,10,0,0,Position,hand.cur,THUMB,thumb.bmp,BTNMASK,thumbmask.bmp,0,0
SLIDER1=51001,V,120,40,130,100,10,0,20,10,0,0,Volume,,thumb,thumb.bmp,none,,
SLIDER2=51002,h,20,80,100,86,0,0,0,6,0,0,Progress,,MASK,0,0,0,,,
SLIDER3=51005,H,182,50,200,56,0,0,2,6,180,20,Side bar,,BAR,,,
[LISTVIEWINFO]
LISTVIEW0=7,10,40,110,56
LISTVIEW1=8,,1,2,,3,4
)";

}  // namespace

void writeLabSkin(const std::filesystem::path& folder) {
    saveBmp(folder / "face.bmp", tagged(200, 120, kMainFace));
    saveBmp(folder / "back.bmp", tagged(200, 120, kMainBack));
    saveBmp(folder / "over.bmp", tagged(200, 120, kMainOver));
    saveBmp(folder / "gray.bmp", tagged(200, 120, kMainGray));
    // Outside the window magenta; inside black, with the masked controls' shapes in white.
    QImage mask = withRects(solid(200, 120, kBlack), {QRect(0, 0, 10, 10)}, kMagenta);
    for (int y = 0; y < 120; ++y) {
        for (int x = 0; x < 200; ++x) {
            // Radius 8, edge included: (78, 30) gives 64 and is white, while (76, 36) gives 72 and
            // stays black.
            if ((x - 70) * (x - 70) + (y - 30) * (y - 30) <= 64) {
                mask.setPixel(x, y, kWhite);  // the play button: a disc around (70, 30)
            }
        }
    }
    // The white bar covers x 22..98, starting 2 pixels inside the slider's 20, so a pixel at 21
    // can show that the mask is obeyed.
    saveBmp(folder / "mask.bmp", withRects(mask, {QRect(22, 81, 77, 5)}, kWhite));

    saveBmp(folder / "s1face.bmp", tagged(40, 40, kSub1Face));
    saveBmp(folder / "s1back.bmp", tagged(40, 40, kSub1Back));
    saveBmp(folder / "s1over.bmp", tagged(40, 40, kSub1Over));
    saveBmp(folder / "s1gray.bmp", tagged(40, 40, kSub1Gray));
    saveBmp(folder / "s1mask.bmp",
            withRects(solid(40, 40, kBlack), {QRect(30, 0, 10, 40), QRect(0, 0, 40, 5)}, kMagenta));
    saveBmp(folder / "s2face.bmp", tagged(30, 20, kSub2Face));
    saveBmp(folder / "s2back.bmp", tagged(30, 20, kSub2Back));
    saveBmp(folder / "s2over.bmp", tagged(30, 20, kSub2Over));
    saveBmp(folder / "s2gray.bmp", tagged(30, 20, kSub2Gray));
    saveBmp(folder / "s2mask.bmp", withRects(solid(30, 20, kBlack), {QRect(3, 3, 5, 5)}, kWhite));

    // One picture holds two 10 x 10 thumbs side by side: the position slider takes the one at (0,
    // 0), the volume slider the one at (10, 0).
    saveBmp(folder / "thumb.bmp", tagged(20, 10, kThumbs));
    // The position thumb shows its left half; its right half lets the face through.
    saveBmp(folder / "thumbmask.bmp",
            withRects(solid(10, 10, kBlack), {QRect(0, 0, 5, 10)}, kWhite));
    QImage hand(32, 32, QImage::Format_ARGB32);
    hand.fill(0xFF203040u);
    testsupport::writeFileBytes(folder / "hand.cur", sonoxa::cursorFileBytes(hand, QPoint(5, 1)));
    writeText(folder / "skin.ini", kLabIni);
}

}  // namespace skintest
