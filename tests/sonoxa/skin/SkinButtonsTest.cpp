#include <gtest/gtest.h>

#include "sonoxa/skin/Skin.h"
#include "tests/sonoxa/skin/SkinTestKit.h"
#include "tests/support/TempDir.h"

namespace {

using skintest::pixelAt;
using skintest::RecordingHost;
using sonoxa::Skin;
namespace Look = sonoxa::ButtonLook;

class SkinButtons : public testing::Test {
  protected:
    SkinButtons() {
        skin_.LoadFaces("skin.ini");
        skin_.LoadButtons("skin.ini");
    }
    // Tag and source point of the surface at (x, y).
    std::pair<int, QPoint> drawnFrom(int x, int y) const {
        const QRgb p = pixelAt(skin_.surface(), x, y);
        return {skintest::tagOf(p), skintest::sourceOf(p)};
    }

    skintest::LabApp app_;
    RecordingHost host_;
    Skin skin_{host_, app_.path()};
    sonoxa::SkinButtonSet& buttons_ = skin_.buttons();
};

TEST_F(SkinButtons, HitTestPrefersTheLastHitThenTheLowerIndex) {
    // (35, 27) lies in BUTTON0 and BUTTON1.
    EXPECT_EQ(buttons_.HitTestButtons(35, 27), 50050);
    EXPECT_EQ(buttons_.currentIndex(), 0);
    EXPECT_EQ(buttons_.HitTestButtons(45, 32), 50051);
    EXPECT_EQ(buttons_.currentIndex(), 1);
    // The last hit still holds the point: it answers, and the current index is left alone.
    buttons_.setCurrentIndex(4);
    EXPECT_EQ(buttons_.HitTestButtons(35, 27), 50051);
    EXPECT_EQ(buttons_.currentIndex(), 4);
    EXPECT_EQ(buttons_.HitTestButtons(5, 100), 0);
    EXPECT_EQ(buttons_.currentIndex(), -1);
    EXPECT_EQ(buttons_.HitTestButtons(35, 27), 50050);
    // A masked button answers only inside its shape.
    EXPECT_EQ(buttons_.HitTestButtons(70, 30), 50062);
    EXPECT_EQ(buttons_.HitTestButtons(61, 21), 0);
}

TEST_F(SkinButtons, EachLookDrawsFromItsPictureThroughTheDisplacement) {
    host_.state[sonoxa::kStateSongRows] = 3;
    const struct {
        int look;
        int tag;
    } looks[] = {{Look::Down, skintest::kMainBack},
                 {Look::Over, skintest::kMainOver},
                 {Look::Gray, skintest::kMainGray},
                 {Look::Normal, skintest::kMainFace}};
    for (const auto& l : looks) {
        buttons_.DrawButton(1, l.look, false);
        // BUTTON1 is displaced by (5, 3): window (35, 28) comes from (30, 25).
        EXPECT_EQ(drawnFrom(35, 28), std::make_pair(l.tag, QPoint(30, 25))) << l.look;
    }
    EXPECT_TRUE(host_.shown.empty());
    buttons_.DrawButton(1, Look::Down, true);
    EXPECT_EQ(host_.shown, std::vector<QRect>{QRect(30, 25, 20, 10)});
}

TEST_F(SkinButtons, ButtonsOnSubfacesTakeThatSubfacesPictures) {
    buttons_.DrawButton(3, Look::Over, false);  // on SUBFACE1, displaced by its place
    EXPECT_EQ(drawnFrom(186, 26), std::make_pair(int{skintest::kSub1Over}, QPoint(6, 6)));
    // SUBFACE2 is hidden, but a button whose centre lies in it still takes its pictures.
    buttons_.DrawButton(4, Look::Down, false);
    EXPECT_EQ(drawnFrom(26, 96), std::make_pair(int{skintest::kSub2Back}, QPoint(6, 6)));
    EXPECT_EQ(drawnFrom(30, 100).first, skintest::kMainFace);  // outside its masked shape
}

TEST_F(SkinButtons, MaskedButtonsChangeOnlyTheirShape) {
    buttons_.DrawButton(2, Look::Down, false);
    EXPECT_EQ(drawnFrom(70, 30).first, skintest::kMainBack);
    EXPECT_EQ(drawnFrom(63, 23).first, skintest::kMainFace);
}

TEST_F(SkinButtons, UnknownLooksAndIndexesDrawNothing) {
    const QImage before = skin_.surface();
    buttons_.DrawButton(0, 3, true);
    buttons_.DrawButton(-1, Look::Down, true);
    buttons_.DrawButton(5, Look::Down, true);
    EXPECT_EQ(skin_.surface(), before);
    EXPECT_TRUE(host_.shown.empty());
}

TEST_F(SkinButtons, NormalOfADisabledButtonIsGrayAsARefreshDrawsIt) {
    // With an empty list the MP3 button is disabled.
    buttons_.DrawButton(3, Look::Normal, false);
    EXPECT_EQ(drawnFrom(186, 26).first, skintest::kSub1Gray);
    host_.state[sonoxa::kStateSongRows] = 1;
    buttons_.DrawButton(3, Look::Normal, false);
    EXPECT_EQ(drawnFrom(186, 26).first, skintest::kSub1Face);
}

TEST_F(SkinButtons, RefreshDrawsRestingLooksAndHighlightsTheRunningConversion) {
    host_.state[sonoxa::kStateSearching] = 1;
    buttons_.RefreshButtons(true);
    EXPECT_EQ(drawnFrom(25, 22).first, skintest::kMainFace);   // add files: enabled
    EXPECT_EQ(drawnFrom(45, 32).first, skintest::kMainBack);   // search running: on
    EXPECT_EQ(drawnFrom(186, 26).first, skintest::kSub1Gray);  // MP3: no rows
    EXPECT_EQ(host_.shown.size(), 5u);

    host_.state = {{sonoxa::kStateConverting, 1}, {sonoxa::kStateSongRows, 4}};
    host_.outputFormat = sonoxa::kFormatMp3;
    buttons_.RefreshButtons(false);
    EXPECT_EQ(drawnFrom(25, 22).first, skintest::kMainGray);
    EXPECT_EQ(drawnFrom(70, 30).first, skintest::kMainFace);   // play: enabled, off
    EXPECT_EQ(drawnFrom(186, 26).first, skintest::kSub1Over);  // the running MP3 conversion
    host_.outputFormat = sonoxa::kFormatWav;
    buttons_.RefreshButtons(false);
    EXPECT_EQ(drawnFrom(186, 26).first, skintest::kSub1Gray);
}

TEST_F(SkinButtons, EnablingAndTogglesAskTheWindow) {
    EXPECT_FALSE(buttons_.IsButtonEnabled(50057));
    EXPECT_TRUE(buttons_.IsButtonOn(50066));  // sound starts on
    host_.state[sonoxa::kStateSongRows] = 1;
    EXPECT_TRUE(buttons_.IsButtonEnabled(50057));
    host_.state[sonoxa::kStateSoundOn] = 0;
    EXPECT_FALSE(buttons_.IsButtonOn(50066));
}

}  // namespace
