/*
 * Drags, places, draws and hit-tests a skin's sliders, then checks where the thumbs end up, which
 * source pixels reach the surface and what the host is asked to do. The fixture loads a new skin
 * from files on disk for each of its tests, so a thumb moved in one test is back at its start in
 * the next. Moves go through sliders_, while thumb rectangles, press state and surface are read
 * back from skin_. A surface pixel's colour names the picture and point it was copied from.
 */
#include <gtest/gtest.h>

#include "sonoxa/skin/Skin.h"
#include "tests/sonoxa/skin/SkinTestKit.h"
#include "tests/support/TempDir.h"

namespace {

using skintest::pixelAt;
using skintest::RecordingHost;
using sonoxa::Skin;

// The lab skin's sliders: 0 position (horizontal, 20..100 at y 60, a masked 10 x 10 thumb),
// 1 volume (vertical, 40..100 at x 120, a 10 x 10 thumb), 2 progress (a masked fill bar
// 20..100 at y 80), 3 a fill bar on SUBFACE1 (182..200 at y 50).
class SkinSliders : public testing::Test {
  protected:
    SkinSliders() {
        skin_.LoadFaces("skin.ini");
        skin_.LoadButtons("skin.ini");
        skin_.LoadSliders("skin.ini");
    }
    // The pair is exact because the lab pictures are smaller than 256 pixels each way, so neither
    // coordinate wraps in its colour channel.
    std::pair<int, QPoint> drawnFrom(int x, int y) const {
        const QRgb p = pixelAt(skin_.surface(), x, y);
        return {skintest::tagOf(p), skintest::sourceOf(p)};
    }
    const QRect& thumb(int index) const {
        return skin_.thumbRects()[static_cast<std::size_t>(index)];
    }

    // Declaration order matters: skin_ is built from host_ and the folder of app_, and sliders_
    // refers into skin_. Destruction runs the other way, so the skin goes before its host and its
    // files.
    skintest::LabApp app_;
    RecordingHost host_;
    Skin skin_{host_, app_.path()};
    sonoxa::SkinSliderSet& sliders_ = skin_.sliders();
};

TEST_F(SkinSliders, DragFollowsTheMouseAndPinsAtTheEnds) {
    skin_.press().dragAnchorX = 25;  // pressed 5 pixels into the thumb
    EXPECT_EQ(sliders_.DragSlider(35, 51000), 10);
    EXPECT_EQ(thumb(0).x(), 30);
    EXPECT_EQ(sliders_.DragSlider(400, 51000), 80);  // pinned at the end
    EXPECT_EQ(sliders_.DragSlider(150, 51000), 80);  // still beyond: no move
    // With the 5-pixel grip kept, 105 would still give 80. The expected 75 means that pinning
    // moved the grip to the thumb's far edge, 100 + 10 = 110, so 5 pixels back from there move the
    // thumb by 5.
    EXPECT_EQ(sliders_.DragSlider(105, 51000), 75);  // back inside: moves at once
    EXPECT_EQ(sliders_.DragSlider(-30, 51000), 0);   // pinned at the start
    EXPECT_EQ(thumb(0).x(), 20);
    // The coordinate is a signed 16-bit number.
    EXPECT_EQ(sliders_.DragSlider(65536 + 40, 51000), 20);
    // As a signed 16-bit number 0xFFFF is -1, left of the track, so the thumb stays at its start.
    EXPECT_EQ(sliders_.DragSlider(0xFFFF, 51000), 0);
    EXPECT_EQ(sliders_.DragSlider(50, 42), 0);  // no such slider
    EXPECT_EQ(thumb(0).y(), 60);
}

TEST_F(SkinSliders, DragOfThePositionSliderRedrawsItsTrackFirst) {
    skin_.press().dragAnchorX = 25;
    host_.shown.clear();
    // The mouse is 45 - 25 = 20 pixels from the anchor, which takes the thumb from 20 to 40. The
    // new thumb must come last, or the redrawn track would cover it; the track box is 100 + 10 -
    // 20 = 90 wide.
    sliders_.DragSlider(45, 51000);
    ASSERT_EQ(host_.shown.size(), 3u);
    EXPECT_EQ(host_.shown[0], QRect(20, 60, 10, 10));  // erased thumb
    EXPECT_EQ(host_.shown[1], QRect(20, 60, 90, 11));  // track: x1 + 2 * half - x0 wide
    EXPECT_EQ(host_.shown[2], QRect(40, 60, 10, 10));
}

TEST_F(SkinSliders, SetPositionMayPassTheEndByTheThumbSize) {
    sliders_.SetSliderPosition(51001, 105);
    EXPECT_EQ(thumb(1).y(), 105);
    sliders_.SetSliderPosition(51001, 400);
    // The limit is the slider's end plus the thumb, 100 + 10, whereas the drag above stops at the
    // end itself. The low side has no such allowance: -5 gives 40.
    EXPECT_EQ(thumb(1).y(), 110);
    sliders_.SetSliderPosition(51001, -5);
    EXPECT_EQ(thumb(1).y(), 40);
    host_.shown.clear();
    sliders_.SetSliderPosition(51001, 40);  // where it is: nothing is drawn
    EXPECT_TRUE(host_.shown.empty());
    EXPECT_EQ(thumb(1).x(), 120);
}

TEST_F(SkinSliders, MaskedThumbShowsThroughItsMaskOverTheMainFace) {
    EXPECT_EQ(sliders_.DrawThumb(thumb(0), 0, false), 0);
    // The mask's white left half shows the thumb picture, its black half the face.
    EXPECT_EQ(drawnFrom(22, 63), std::make_pair(int{skintest::kThumbs}, QPoint(2, 3)));
    EXPECT_EQ(drawnFrom(27, 63), std::make_pair(int{skintest::kMainFace}, QPoint(27, 63)));
    sliders_.SetSliderPosition(51000, 60);
    EXPECT_EQ(drawnFrom(62, 63), std::make_pair(int{skintest::kThumbs}, QPoint(2, 3)));
    // The move also has to put the face back where the thumb was.
    EXPECT_EQ(drawnFrom(22, 63).first, skintest::kMainFace);
}

TEST_F(SkinSliders, ThumbWithoutMaskIsCopiedAndErasedFromTheFace) {
    EXPECT_EQ(sliders_.DrawThumb(thumb(1), 1, true), 0);
    // This thumb's picture starts at (10, 0), so one pixel in from its corner at (120, 40) is
    // source (11, 1).
    EXPECT_EQ(drawnFrom(121, 41), std::make_pair(int{skintest::kThumbs}, QPoint(11, 1)));
    EXPECT_EQ(host_.shown.back(), QRect(120, 40, 10, 10));
    sliders_.EraseThumb(thumb(1), 1, false);
    EXPECT_EQ(drawnFrom(121, 41), std::make_pair(int{skintest::kMainFace}, QPoint(121, 41)));
}

TEST_F(SkinSliders, FillBarsComeFromOverOnTheMainFaceAndFromBackOnASubface) {
    // The bar is filled up to 60, but its white mask shape starts at x 22: 40 is filled, 21 lies
    // outside the shape and 70 is past the fill.
    sliders_.SetSliderPosition(51002, 60);
    EXPECT_EQ(drawnFrom(40, 83).first, skintest::kMainOver);
    EXPECT_EQ(drawnFrom(21, 83).first, skintest::kMainFace);  // outside the masked shape
    EXPECT_EQ(drawnFrom(70, 83).first, skintest::kMainFace);
    sliders_.SetSliderPosition(51002, 40);
    // Moving back has to restore the face between the new and the old end, not just draw a shorter
    // bar.
    EXPECT_EQ(drawnFrom(50, 83).first, skintest::kMainFace);
    EXPECT_EQ(drawnFrom(30, 83).first, skintest::kMainOver);

    EXPECT_EQ(sliders_.DrawFill(thumb(3), 3, false), 0);
    // Subface pictures are addressed from the subface's own corner at (180, 20), so window (183,
    // 52) is source (3, 32).
    EXPECT_EQ(drawnFrom(183, 52), std::make_pair(int{skintest::kSub1Back}, QPoint(3, 32)));
    sliders_.SetSliderPosition(51005, 190);
    // The fill runs through the 2-pixel thumb: at 190 it covers 191 but not 193.
    EXPECT_EQ(drawnFrom(191, 52), std::make_pair(int{skintest::kSub1Back}, QPoint(11, 32)));
    EXPECT_EQ(drawnFrom(193, 52).first, skintest::kSub1Face);
}

TEST_F(SkinSliders, HitTestIncludesBothEndsAndTheThumb) {
    // The last hit on slider 0 is its end plus the thumb, 100 + 10 = 110, and 111 misses. Down the
    // vertical slider the same sum gives y 110.
    EXPECT_EQ(sliders_.HitTestSliders(110, 70), 51000);
    EXPECT_EQ(skin_.press().lastSliderHit, 0);
    EXPECT_EQ(sliders_.HitTestSliders(130, 110), 51001);
    EXPECT_EQ(skin_.press().lastSliderHit, 1);
    EXPECT_EQ(sliders_.HitTestSliders(111, 70), 0);
    EXPECT_EQ(sliders_.HitTestSliders(131, 50), 0);
    EXPECT_EQ(skin_.press().lastSliderHit, 1);  // a miss leaves it
    EXPECT_EQ(sliders_.HitTestSliders(20, 86), 51002);
}

TEST_F(SkinSliders, VerticalVolumeIsFullAtTheTop) {
    // The thumb starts at the top, 40, which is full volume. At 70 it is halfway, and 65535 * 30 /
    // 60 is cut to 32767; both channels get the same value.
    sliders_.ApplyVolumeFromSlider();
    sliders_.SetSliderPosition(51001, 100);
    sliders_.ApplyVolumeFromSlider();
    sliders_.SetSliderPosition(51001, 70);
    sliders_.ApplyVolumeFromSlider();
    EXPECT_EQ(host_.volumeSets,
              (std::vector<std::pair<int, int>>{{65535, 65535}, {0, 0}, {32767, 32767}}));
    // The louder channel places the thumb, whichever side it is on: left here, right in the next
    // case.
    host_.volume = {65535, 0};
    sliders_.ShowVolumeOnSlider();
    EXPECT_EQ(thumb(1).y(), 40);
    host_.volume = {100, 32767};
    sliders_.ShowVolumeOnSlider();
    EXPECT_EQ(thumb(1).y(), 71);  // 100 - 60 * 32767 / 65535
    // While the mouse holds a slider the host's volume must not pull the thumb away; silence would
    // otherwise put it at 100.
    skin_.press().captured = true;
    host_.volume = {0, 0};
    sliders_.ShowVolumeOnSlider();
    EXPECT_EQ(thumb(1).y(), 71);
}

TEST_F(SkinSliders, SeekIsAPercentageOfTheTravelWhilePlaying) {
    sliders_.SeekFromSlider(40);
    EXPECT_TRUE(host_.seeks.empty());
    // Nothing is sought until the host reports playing. The travel is 80 pixels, so 40 is 50
    // percent and 79 is 98.75, cut to 98.
    host_.state[sonoxa::kStatePlaying] = 1;
    sliders_.SeekFromSlider(40);
    sliders_.SeekFromSlider(79);
    EXPECT_EQ(host_.seeks, (std::vector<int>{50, 98}));
}

TEST_F(SkinSliders, InitialDrawingShowsTheVolumeAndEveryControl) {
    host_.volume = {0, 65535 / 2};
    skin_.DrawInitialControls();
    // The louder channel is 32767, so the thumb is at 71 before it is drawn; the pixel read at y
    // 72 lies inside it.
    EXPECT_EQ(thumb(1).y(), 71);
    EXPECT_EQ(drawnFrom(121, 72).first, skintest::kThumbs);
    EXPECT_EQ(drawnFrom(22, 63).first, skintest::kThumbs);
    EXPECT_EQ(drawnFrom(25, 22).first, skintest::kMainFace);  // buttons refreshed
    EXPECT_EQ(drawnFrom(186, 26).first, skintest::kSub1Gray);
}

TEST(SkinSliderMappings, HorizontalVolumeAndZeroTravel) {
    testsupport::TempDir app;
    const auto folder = skintest::makeSkinsFolder(app.path());
    skintest::writeText(folder / "skin.ini",
                        "[MAIN]\nSLIDERNUM=2\n[SLIDER]\n"
                        "SLIDER0=51001,H,10,10,110,20,0,0,10,10,0,0,,,BAR,,,\n"
                        "SLIDER1=51000,H,50,30,50,40,0,0,10,10,0,0,,,BAR,,,\n");
    RecordingHost host;
    Skin skin(host, app.path());
    // Faces are not loaded here: the mappings need the slider entries alone.
    skin.LoadSliders("skin.ini");
    auto& sliders = skin.sliders();
    sliders.ApplyVolumeFromSlider();
    // A horizontal volume slider grows to the right, the reverse of the vertical one's falling y:
    // 10 is silent and 110 full.
    sliders.SetSliderPosition(51001, 110);
    sliders.ApplyVolumeFromSlider();
    EXPECT_EQ(host.volumeSets, (std::vector<std::pair<int, int>>{{0, 0}, {65535, 65535}}));
    host.volume = {100, 32767};
    sliders.ShowVolumeOnSlider();
    EXPECT_EQ(skin.thumbRects()[0].x(), 59);  // 10 + 100 * 32767 / 65535
    // A slider that cannot travel maps to nothing rather than dividing by zero.
    host.state[sonoxa::kStatePlaying] = 1;
    sliders.SeekFromSlider(0);
    EXPECT_TRUE(host.seeks.empty());
    EXPECT_EQ(sliders.DragSlider(80, 51000), 0);
}

}  // namespace
