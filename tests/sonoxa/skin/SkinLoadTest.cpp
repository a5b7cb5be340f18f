#include <gtest/gtest.h>

#include <string>

#include "sonoxa/skin/Skin.h"
#include "sonoxa/skin/SkinFolder.h"
#include "tests/sonoxa/skin/SkinTestKit.h"
#include "tests/support/TempDir.h"

namespace {

using skintest::RecordingHost;
using sonoxa::Skin;

const QRgb kMagenta = qRgb(255, 0, 255);

void loadAll(Skin& skin, const std::string& ini = "skin.ini") {
    skin.LoadFaces(ini);
    skin.LoadButtons(ini);
    skin.LoadListViewPlaces(ini);
    skin.LoadSliders(ini);
}

class LabSkin : public testing::Test {
  protected:
    LabSkin() { loadAll(skin_); }
    skintest::LabApp app_;
    RecordingHost host_;
    Skin skin_{host_, app_.path()};
};

TEST_F(LabSkin, OutlineIsTheMainMaskAndTheShownSubfaceOnly) {
    QRegion expected = QRegion(0, 0, 200, 120) - QRegion(0, 0, 10, 10);
    expected += QRegion(180, 25, 30, 35);  // SUBFACE1's shape; SUBFACE2 is hidden
    EXPECT_TRUE(skintest::sameArea(skin_.windowRegion(), expected));
    EXPECT_EQ(skin_.width(), 210);
    EXPECT_EQ(skin_.height(), 120);
    skin_.FitWindowToSkin();
    EXPECT_EQ(host_.size, std::make_pair(210, 120));
    ASSERT_EQ(skin_.subfaces().size(), 2u);
    EXPECT_EQ(skin_.subfaces()[1].x, 20);
    EXPECT_EQ(skin_.subfaces()[1].shown, 0);
    EXPECT_TRUE(skintest::sameArea(*skin_.subfaces()[1].region, QRegion(20, 90, 30, 20)));
}

TEST_F(LabSkin, SurfaceIsTheFaceWithTheShownSubfaceInsideItsShape) {
    const QImage& s = skin_.surface();
    ASSERT_EQ(s.size(), QSize(210, 120));
    EXPECT_EQ(skintest::pixelAt(s, 50, 50), skintest::rgb(50, 50, skintest::kMainFace));
    // Inside SUBFACE1's shape its own picture, at its own coordinates.
    EXPECT_EQ(skintest::pixelAt(s, 185, 30), skintest::rgb(5, 10, skintest::kSub1Face));
    EXPECT_EQ(skintest::pixelAt(s, 205, 30), skintest::rgb(25, 10, skintest::kSub1Face));
    // In its rectangle but outside its shape: the main face where it reaches, black beyond.
    EXPECT_EQ(skintest::pixelAt(s, 195, 22), skintest::rgb(195, 22, skintest::kMainFace));
    EXPECT_EQ(skintest::pixelAt(s, 205, 22), 0u);
    // The hidden subface is not painted.
    EXPECT_EQ(skintest::pixelAt(s, 25, 95), skintest::rgb(25, 95, skintest::kMainFace));
}

TEST_F(LabSkin, ButtonsReadEveryField) {
    const auto& b = skin_.buttons().records();
    ASSERT_EQ(b.size(), 5u);
    EXPECT_EQ(b[0].command, 50050);
    EXPECT_TRUE(skintest::sameArea(b[0].region, QRegion(20, 20, 20, 10)));
    EXPECT_EQ(b[0].tip, "Add files");
    EXPECT_EQ(b[0].cursor.hotspot, QPoint(5, 1));
    EXPECT_FALSE(b[1].cursor.isNull());  // the file is found whatever case it is named in
    EXPECT_EQ(b[1].imageLeft, 25);       // box left 30 minus image x 5
    EXPECT_EQ(b[1].imageTop, 22);
    EXPECT_TRUE(b[3].cursor.isNull());
    // "mask" in any case: the disc of the main mask inside the button's rectangle.
    EXPECT_TRUE(b[2].masked);
    EXPECT_EQ(b[2].maskColour, qRgb(0, 0, 0));
    EXPECT_TRUE(b[2].region.contains(QPoint(70, 30)));
    EXPECT_FALSE(b[2].region.contains(QPoint(61, 21)));
    EXPECT_EQ(b[2].region.boundingRect(), QRect(62, 22, 17, 17));
    EXPECT_EQ(b[2].imageLeft, 62);
    // A button whose centre lies in the hidden subface is cut from that subface's mask,
    // moved to where the subface lies.
    EXPECT_TRUE(skintest::sameArea(b[4].region, QRegion(25, 95, 3, 3)));
}

TEST_F(LabSkin, SlidersReadTheirFieldsWithAndWithoutColour) {
    const auto& s = skin_.sliders().records();
    ASSERT_EQ(s.size(), 4u);
    // Thumb style with a thumb mask: the mask's coordinates are read.
    EXPECT_TRUE(s[0].horizontal);
    EXPECT_TRUE(s[0].thumbBitmapUsed);
    EXPECT_TRUE(s[0].thumbMaskUsed);
    EXPECT_FALSE(s[0].thumbMask.isNull());
    EXPECT_EQ(s[0].thumbSource, QRect(0, 0, 10, 10));
    EXPECT_TRUE(skintest::sameArea(s[0].region, QRegion(20, 60, 90, 10)));
    EXPECT_EQ(skin_.thumbRects()[0], QRect(20, 60, 10, 10));
    EXPECT_EQ(skin_.positionThumbHalf(), 5);
    // Vertical ("V"), a thumb without mask: widened downwards by the thumb's height.
    EXPECT_FALSE(s[1].horizontal);
    EXPECT_FALSE(s[1].thumbMaskUsed);
    EXPECT_FALSE(s[1].thumbBitmap.isNull());
    EXPECT_TRUE(skintest::sameArea(s[1].region, QRegion(120, 40, 10, 70)));
    // "h" is horizontal; "MASK" carries its colour before the thumb bitmap field.
    EXPECT_TRUE(s[2].horizontal);
    EXPECT_TRUE(s[2].masked);
    EXPECT_FALSE(s[2].thumbBitmapUsed);
    EXPECT_TRUE(skintest::sameArea(s[2].region, QRegion(22, 81, 77, 5)));
    EXPECT_EQ(s[3].tip, "Side bar");
    EXPECT_EQ(s[3].imageX, 180);
}

TEST_F(LabSkin, ListViewPlacesSkipEmptyFields) {
    const auto& places = skin_.listViewPlaces();
    ASSERT_EQ(places.size(), 2u);
    EXPECT_EQ(places[0].identifier, 7);
    EXPECT_EQ(places[0].left, 10);
    EXPECT_EQ(places[0].bottom, 56);
    EXPECT_EQ(places[1].identifier, 8);
    EXPECT_EQ(places[1].top, 2);
    EXPECT_EQ(places[1].bottom, 4);
}

TEST_F(LabSkin, ReleaseDropsPicturesAndShapesButNotTheWindowRegion) {
    const QRegion outline = skin_.windowRegion();
    skin_.ReleaseSkinGraphics();
    EXPECT_TRUE(skin_.mainFace().face.isNull());
    EXPECT_TRUE(skin_.surface().isNull());
    EXPECT_TRUE(skin_.buttons().records()[0].region.isEmpty());
    EXPECT_TRUE(skin_.buttons().records()[0].cursor.isNull());
    EXPECT_TRUE(skin_.sliders().records()[0].thumbBitmap.isNull());
    EXPECT_FALSE(skin_.subfaces()[0].region.has_value());
    EXPECT_EQ(skin_.windowRegion(), outline);
}

TEST(SkinLoad, WithoutAnIniTheDefaultBitmapNamesAreUsed) {
    testsupport::TempDir app;
    const auto folder = skintest::makeSkinsFolder(app.path());
    skintest::saveBmp(folder / "FACEBM.BMP", skintest::tagged(64, 48, 1));  // any letter case
    RecordingHost host;
    Skin skin(host, app.path());
    loadAll(skin);
    EXPECT_EQ(skin.folder(), folder);
    EXPECT_FALSE(skin.mainFace().face.isNull());
    EXPECT_TRUE(skin.mainFace().back.isNull());
    EXPECT_EQ(skin.width(), 64);
    EXPECT_EQ(skin.height(), 48);
    EXPECT_TRUE(skin.subfaces().empty());
    EXPECT_EQ(skin.buttons().count(), 0);
    EXPECT_EQ(skin.sliders().count(), 0);
    EXPECT_TRUE(skin.listViewPlaces().empty());
}

TEST(SkinLoad, ChineseReadsSkin936AndFallsBackToDefaultsWithoutIt) {
    EXPECT_EQ(sonoxa::skinIniName(1), "SKIN936.ini");
    EXPECT_EQ(sonoxa::skinIniName(0), "skin.ini");
    testsupport::TempDir app;
    const auto folder = skintest::makeSkinsFolder(app.path());
    skintest::writeLabSkin(folder);
    RecordingHost host;
    {
        Skin skin(host, app.path());
        loadAll(skin, sonoxa::skinIniName(1));
        EXPECT_EQ(skin.buttons().count(), 0);
        EXPECT_TRUE(skin.mainFace().face.isNull());  // "Facebm.bmp" is not there
    }
    skintest::writeText(
        folder / "SKIN936.ini",
        "[MAIN]\nBUTTONNUM=1\n[MAINBMP]\nFACEBM=face.bmp\n[BTNINFO]\n"
        "BUTTON0=50050,1,1,9,9,0,0,一二三四五六七八九十一二三四五六七八九十一二三四五"
        "六七八九十一,,RECT\n");
    Skin skin(host, app.path());
    loadAll(skin, sonoxa::skinIniName(1));
    ASSERT_EQ(skin.buttons().count(), 1);
    // A tip of 31 characters is kept whole: it fills the field exactly.
    EXPECT_EQ(skin.buttons().records()[0].tip,
              "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一");
}

TEST(SkinLoad, AMissingSkinFolderFallsBackToDefault) {
    testsupport::TempDir app;
    RecordingHost host;
    EXPECT_EQ(Skin(host, app.path()).folder(), app / "SKINS" / "default");
    const auto folder = skintest::makeSkinsFolder(app.path());
    std::filesystem::create_directories(folder / "Blue");
    EXPECT_EQ(Skin(host, app.path(), "blue").folder(), folder / "Blue");
    EXPECT_EQ(Skin(host, app.path(), "green").folder(), folder / "default");
}

TEST(SkinLoad, ShortIniNamesLoadNothing) {
    testsupport::TempDir app;
    skintest::writeLabSkin(skintest::makeSkinsFolder(app.path()));
    std::filesystem::copy_file(app / "SKINS" / "skin.ini", app / "SKINS" / "ab");
    RecordingHost host;
    Skin skin(host, app.path());
    loadAll(skin, "ab");
    EXPECT_TRUE(skin.mainFace().face.isNull());
    EXPECT_EQ(skin.buttons().count(), 0);
}

TEST(SkinLoad, MoreButtonsCountedThanWrittenLeaveEmptyRecords) {
    testsupport::TempDir app;
    const auto folder = skintest::makeSkinsFolder(app.path());
    skintest::writeText(folder / "skin.ini",
                        "[MAIN]\nBUTTONNUM=5\n[BTNINFO]\n"
                        "BUTTON0=50050,0,0,10,10\nBUTTON1=50051,10,0,20,10,0,0,tip\n"
                        "BUTTON2=50052,20,0,30,10,0,0,0123456789012345678901234567890123456789\n"
                        "BUTTON4=50054,40,0,50,10\n");
    RecordingHost host;
    Skin skin(host, app.path());
    loadAll(skin);
    const auto& b = skin.buttons().records();
    ASSERT_EQ(b.size(), 5u);
    EXPECT_EQ(b[0].tip, "");
    EXPECT_EQ(b[2].tip, "0123456789012345678901234567890");  // cut to 31
    // Loading stops at the first missing key: BUTTON4 is never read.
    EXPECT_EQ(b[3].command, 0);
    EXPECT_EQ(b[4].command, 0);
    EXPECT_TRUE(b[4].region.isEmpty());
    EXPECT_EQ(skin.buttons().HitTestButtons(45, 5), 0);
}

TEST(SkinLoad, OutlineOfFaceAndSubfacesWithoutMasks) {
    testsupport::TempDir app;
    const auto folder = skintest::makeSkinsFolder(app.path());
    skintest::saveBmp(folder / "f.bmp", skintest::tagged(50, 40, 1));
    skintest::saveBmp(folder / "sub.bmp", skintest::tagged(20, 20, 2));
    // No face: the outline is only the subface, away from 0,0; the size still counts from 0,0.
    skintest::writeText(folder / "skin.ini",
                        "[MAIN]\nSUBFACENUM=1\n[MAINBMP]\nFACEBM=nothere.bmp\n"
                        "[SUBFACE1]\nFACEBM=sub.bmp\nPOS=30,25\nSHOW=1\n");
    RecordingHost host;
    Skin skin(host, app.path());
    skin.LoadFaces("skin.ini");
    EXPECT_TRUE(skintest::sameArea(skin.windowRegion(), QRegion(30, 25, 20, 20)));
    EXPECT_EQ(skin.width(), 50);
    EXPECT_EQ(skin.height(), 45);
    EXPECT_EQ(skintest::pixelAt(skin.surface(), 35, 30), skintest::rgb(5, 5, 2));
    EXPECT_EQ(skintest::pixelAt(skin.surface(), 5, 5), 0u);
}

TEST(SkinLoad, AnEmptyOutlineGivesAWindowOfNoSize) {
    testsupport::TempDir app;
    const auto folder = skintest::makeSkinsFolder(app.path());
    skintest::saveBmp(folder / "m.bmp", skintest::solid(30, 30, kMagenta));
    skintest::writeText(folder / "skin.ini",
                        "[MAINBMP]\nFACEBM=none.bmp\nBTNMASK=m.bmp\nMASKCOLOR=255,0,255\n");
    RecordingHost host;
    Skin skin(host, app.path());
    skin.LoadFaces("skin.ini");
    skin.FitWindowToSkin();
    EXPECT_TRUE(skin.windowRegion().isEmpty());
    EXPECT_EQ(host.size, std::make_pair(0, 0));
    EXPECT_TRUE(skin.surface().isNull());
}

// Values with too few, too many or nonsense fields, absurd counts and coordinates load as
// zeroes and defaults; nothing breaks.
TEST(SkinLoad, MalformedValuesLoadWithoutHarm) {
    testsupport::TempDir app;
    const auto folder = skintest::makeSkinsFolder(app.path());
    skintest::writeLabSkin(folder);
    skintest::writeText(
        folder / "skin.ini",
        "[MAIN]\nSUBFACENUM=2000000000\nBUTTONNUM=3\nSLIDERNUM=4\nLISTVIEWNUM=-3\n"
        "[MAINBMP]\nFACEBM=face.bmp\nBTNMASK=mask.bmp\nMASKCOLOR=garbage\n"
        "[BTNINFO]\nBUTTON0=x\nBUTTON1=50051,99999999999,-5,3,,,,,,MASK\n"
        "BUTTON2=50052,40,40,10,10,0,0,t,c,MASK,1,2,3,extra,fields,9\n"
        "[SLIDER]\nSLIDER0=51000\nSLIDER1=51001,H,10,10,5,5,9,9,1,1,0,0,,,,MASK\n"
        "SLIDER2=51002,V,0,0,0,0,0,0,0,0,0,0,,,THUMB,missing.bmp,BTNMASK,missing.bmp,4,4\n"
        "SLIDER3=,,,,,,,,,,,,,,,,,,,,,,,,,,,,\n");
    RecordingHost host;
    Skin skin(host, app.path());
    loadAll(skin);
    skin.DrawInitialControls();
    EXPECT_TRUE(skin.subfaces().empty());
    EXPECT_TRUE(skin.listViewPlaces().empty());
    ASSERT_EQ(skin.buttons().count(), 3);
    // An inverted rectangle is put in order as a Windows region would.
    EXPECT_EQ(skin.buttons().records()[2].region.boundingRect(), QRect(10, 10, 30, 30));
    EXPECT_EQ(skin.sliders().records()[2].thumbMaskX, 0);  // the mask did not load
    // "garbage" is the colour 0,0,0: the outline is what is not black in the mask.
    EXPECT_FALSE(skin.windowRegion().isEmpty());
    for (const auto& s : skin.sliders().records()) {
        skin.sliders().SetSliderPosition(s.command, 12);
        skin.sliders().DragSlider(40000, s.command);
    }
    skin.sliders().ApplyVolumeFromSlider();
    skin.sliders().ShowVolumeOnSlider();
}

}  // namespace
