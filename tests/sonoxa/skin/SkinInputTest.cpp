#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "sonoxa/skin/Skin.h"
#include "sonoxa/skin/SkinFolder.h"
#include "sonoxa/skin/SkinInput.h"
#include "sonoxa/skin/SkinInputHost.h"
#include "tests/sonoxa/skin/SkinTestKit.h"
#include "tests/support/MediaFixtures.h"

namespace {

using skintest::pixelAt;
using skintest::RecordingHost;
using sonoxa::Skin;
using sonoxa::SkinInput;
namespace key = sonoxa::key;

// What the window was asked to do, in order.
class RecordingInputHost : public sonoxa::SkinInputHost {
  public:
    void postCommand(int command) override { posted.push_back(command); }
    void beep() override { ++beeps; }
    void captureMouse(bool held) override { captured = held; }
    void startWindowMove(int x, int y) override { moves.emplace_back(x, y); }
    void showCursor(const sonoxa::SkinCursor* cursor) override { lastCursor = cursor; }
    void setTipActive(bool active) override { tipActive = active; }
    void updateTip() override { ++tipUpdates; }
    void focusShownList() override { ++listFocused; }
    void jumpPreview(int tenths) override { jumps.push_back(tenths); }

    std::vector<int> posted;
    int beeps = 0;
    bool captured = false;
    std::vector<std::pair<int, int>> moves;
    const sonoxa::SkinCursor* lastCursor = nullptr;
    bool tipActive = false;
    int tipUpdates = 0;
    int listFocused = 0;
    std::vector<int> jumps;
};

// The lab skin: BUTTON0 add files at (20, 20)-(40, 30), BUTTON1 search overlapping it,
// BUTTON2 play (masked, around (70, 30)), BUTTON3 MP3 on a subface at (185, 25); the position
// slider runs along y 60 from x 20, the volume slider down x 120 from y 40.
class SkinMouse : public testing::Test {
  protected:
    SkinMouse() {
        skin_.LoadFaces("skin.ini");
        skin_.LoadButtons("skin.ini");
        skin_.LoadSliders("skin.ini");
        host_.state[sonoxa::kStateSongRows] = 3;
    }
    // Which picture the surface shows at a point: the look last drawn there.
    int tagAt(int x, int y) const { return skintest::tagOf(pixelAt(skin_.surface(), x, y)); }
    const QRect& thumb(int index) const {
        return skin_.thumbRects()[static_cast<std::size_t>(index)];
    }

    skintest::LabApp app_;
    RecordingHost host_;
    Skin skin_{host_, app_.path()};
    RecordingInputHost window_;
    SkinInput input_{skin_, window_};
};

TEST_F(SkinMouse, AClickPostsItsCommandAndAPressLetGoElsewherePostsNothing) {
    input_.OnSkinMouseDown(22, 22);
    EXPECT_TRUE(window_.captured);
    EXPECT_TRUE(skin_.press().captured);
    EXPECT_EQ(tagAt(22, 22), skintest::kMainBack);
    EXPECT_EQ(window_.lastCursor, &skin_.buttons().records()[0].cursor);
    input_.OnSkinMouseUp(22, 22);
    EXPECT_EQ(window_.posted, std::vector<int>{50050});
    EXPECT_FALSE(window_.captured);
    EXPECT_EQ(tagAt(22, 22), skintest::kMainFace);

    window_.posted.clear();
    input_.OnSkinMouseDown(22, 22);
    input_.OnSkinMouseMove(150, 110);  // off every control: the press shows it will not fire
    EXPECT_EQ(tagAt(22, 22), skintest::kMainFace);
    input_.OnSkinMouseMove(22, 22);  // back on it
    EXPECT_EQ(tagAt(22, 22), skintest::kMainBack);
    input_.OnSkinMouseUp(150, 110);
    EXPECT_TRUE(window_.posted.empty());
    EXPECT_EQ(tagAt(22, 22), skintest::kMainFace);
    EXPECT_EQ(input_.pressedCommand(), 0);
    EXPECT_FALSE(window_.captured);
}

// The keyboard may leave the set's current index on a button this skin does not have while
// the mouse rests on another: a click there is still that button's.
TEST_F(SkinMouse, AClickAfterTheKeyboardMovedTheSelectionIsTheButtonUnderTheMouse) {
    input_.OnSkinMouseMove(22, 22);
    for (int i = 0; i < 3; ++i) {
        input_.OnSkinKeyDown(key::kRight);
    }
    input_.OnSkinMouseDown(22, 22);
    EXPECT_EQ(input_.pressedIndex(), 0);
    EXPECT_EQ(window_.lastCursor, &skin_.buttons().records()[0].cursor);
    EXPECT_EQ(tagAt(22, 22), skintest::kMainBack);
    input_.OnSkinMouseUp(22, 22);
    EXPECT_EQ(window_.posted, std::vector<int>{50050});
}

TEST_F(SkinMouse, AToggleThatIsOnPopsOutWhilePressedAndAPressOnNothingMovesTheWindow) {
    host_.state[sonoxa::kStateSearching] = 1;  // the search toggle is on
    input_.OnSkinMouseDown(45, 32);
    EXPECT_EQ(tagAt(45, 32), skintest::kMainFace);
    input_.OnSkinMouseMove(46, 33);
    EXPECT_EQ(tagAt(45, 32), skintest::kMainFace);
    input_.OnSkinMouseUp(46, 33);
    EXPECT_EQ(window_.posted, std::vector<int>{50051});
    // While a song plays its button shows pause, wherever the mouse goes, over it too.
    host_.state[sonoxa::kStatePlaying] = 1;
    for (const auto& [x, y] : {std::pair{150, 110}, std::pair{70, 30}, std::pair{22, 22}}) {
        input_.OnSkinMouseMove(x, y);
        EXPECT_EQ(tagAt(70, 30), skintest::kMainBack) << x << "," << y;
    }

    input_.OnSkinMouseDown(150, 110);
    EXPECT_EQ(window_.moves, (std::vector<std::pair<int, int>>{{150, 110}}));
    EXPECT_EQ(input_.pressedCommand(), 0);
    EXPECT_FALSE(window_.captured);
}

TEST_F(SkinMouse, ADisabledControlBeepsOrIgnoresThePress) {
    host_.state[sonoxa::kStateSongRows] = 0;  // play needs songs; the position slider a song
    const int thumbBefore = thumb(0).x();
    for (const auto& [x, y] : {std::pair{70, 30}, {90, 62}}) {
        input_.OnSkinMouseDown(x, y);
        input_.OnSkinMouseUp(x, y);
    }
    EXPECT_EQ(window_.beeps, 1);  // the button; the slider stays silent
    EXPECT_TRUE(window_.posted.empty());
    EXPECT_FALSE(window_.captured);
    EXPECT_EQ(thumb(0).x(), thumbBefore);
    EXPECT_TRUE(host_.seeks.empty());
}

TEST_F(SkinMouse, AVolumePressOffTheThumbCentresItThereAndSetsTheVolumeAtOnce) {
    host_.volume = {65535, 65535};
    skin_.sliders().ShowVolumeOnSlider();
    const QRect before = thumb(1);
    // On the thumb itself nothing moves until the mouse does.
    input_.OnSkinMouseDown(125, before.y() + 2);
    EXPECT_TRUE(host_.volumeSets.empty());
    EXPECT_EQ(thumb(1), before);
    input_.OnSkinMouseMove(125, before.y() + 12);
    EXPECT_EQ(thumb(1).y(), before.y() + 10);
    EXPECT_EQ(host_.volumeSets.size(), 1u);
    input_.OnSkinMouseUp(125, before.y() + 12);

    host_.volumeSets.clear();
    const int press = thumb(1).y() + 35;
    input_.OnSkinMouseDown(125, press);
    EXPECT_EQ(thumb(1).y(), press - thumb(1).height() / 2);
    EXPECT_EQ(host_.volumeSets.size(), 1u);
    input_.OnSkinMouseUp(125, press);
    EXPECT_TRUE(window_.posted.empty());
}

TEST_F(SkinMouse, APositionDragSeeksOnceWhereItIsLetGo) {
    host_.state[sonoxa::kStatePlaying] = 1;
    const int x = thumb(0).x() + 5;
    input_.OnSkinMouseDown(x, 65);
    for (int step = 1; step <= 4; ++step) {
        input_.OnSkinMouseMove(x + 10 * step, 65);
    }
    EXPECT_EQ(thumb(0).x(), x - 5 + 40);
    EXPECT_TRUE(host_.seeks.empty());
    input_.OnSkinMouseUp(x + 40, 65);
    EXPECT_EQ(host_.seeks.size(), 1u);
    EXPECT_TRUE(window_.posted.empty());
}

TEST_F(SkinMouse, HoverHighlightsAndTheTipFollowsTheButtonUnderTheMouse) {
    input_.OnSkinMouseMove(22, 22);
    EXPECT_EQ(tagAt(22, 22), skintest::kMainOver);
    EXPECT_TRUE(window_.tipActive);
    EXPECT_EQ(window_.tipUpdates, 1);
    input_.OnSkinMouseMove(23, 23);
    EXPECT_EQ(window_.tipUpdates, 1);  // the same button: the tip is not redone
    input_.OnSkinMouseMove(150, 110);
    EXPECT_EQ(tagAt(22, 22), skintest::kMainFace);
    EXPECT_FALSE(window_.tipActive);
    EXPECT_EQ(window_.lastCursor, nullptr);
    EXPECT_EQ(input_.hoverIndex(), -1);
}

TEST_F(SkinMouse, ARunningConversionsButtonStaysHighlightedWhenTheMouseLeaves) {
    input_.OnSkinMouseMove(190, 30);  // resting on MP3 when the conversion starts
    ASSERT_EQ(tagAt(190, 30), skintest::kSub1Over);
    host_.state[sonoxa::kStateConverting] = 1;
    host_.outputFormat = sonoxa::kFormatMp3;
    skin_.buttons().RefreshButtons(false);
    input_.OnSkinMouseMove(150, 110);
    EXPECT_EQ(tagAt(190, 30), skintest::kSub1Over);
    // Any other button the mouse leaves goes back to rest.
    host_.state[sonoxa::kStateConverting] = 0;
    input_.OnSkinMouseMove(22, 22);
    input_.OnSkinMouseMove(150, 110);
    EXPECT_EQ(tagAt(22, 22), skintest::kMainFace);
}

// The installed skin carries BUTTON0 ... BUTTON18 as 50050 ... 50068, which the walk needs.
class SkinKeyboard : public testing::Test {
  protected:
    SkinKeyboard() {
        const std::string ini = sonoxa::skinIniName(0);
        skin_.LoadFaces(ini);
        skin_.LoadButtons(ini);
        skin_.LoadSliders(ini);
    }
    std::vector<int> walk(int arrow, int presses) {
        std::vector<int> visited;
        for (int i = 0; i < presses; ++i) {
            input_.OnSkinKeyDown(arrow);
            input_.OnSkinKeyUp(arrow);
            visited.push_back(input_.keyboardCommand());
        }
        return visited;
    }

    RecordingHost host_;
    Skin skin_{host_, testsupport::appFolder() / "Dav2idi"};
    RecordingInputHost window_;
    SkinInput input_{skin_, window_};
};

TEST_F(SkinKeyboard, ArrowsWalkTheEnabledButtonsRoundInEitherDirection) {
    const struct {
        const char* state;
        int arrow;
        bool converting;
        std::vector<int> visited;
        int songRows = 0;
    } cases[] = {
        // 50061 is enabled with songs listed, but the skin gives it no place: it is passed.
        {"songs listed, right",
         key::kRight,
         false,
         {50050, 50051, 50052, 50053, 50054, 50055, 50056, 50057, 50058, 50059, 50060, 50062, 50063,
          50064, 50065, 50066, 50067, 50050},
         3},
        {"empty list, right",
         key::kRight,
         false,
         {50050, 50051, 50052, 50054, 50055, 50066, 50067, 50050}},
        {"empty list, up",
         key::kUp,
         false,
         {50067, 50066, 50055, 50054, 50052, 50051, 50050, 50067}},
        {"converting, down", key::kDown, true, {50055, 50062, 50063, 50066, 50067, 50068, 50055}},
    };
    for (const auto& c : cases) {
        RecordingHost host;
        host.state[sonoxa::kStateConverting] = c.converting ? 1 : 0;
        host.state[sonoxa::kStateSongRows] = c.songRows;
        Skin skin{host, testsupport::appFolder() / "Dav2idi"};
        skin.LoadFaces(sonoxa::skinIniName(0));
        skin.LoadButtons(sonoxa::skinIniName(0));
        RecordingInputHost window;
        SkinInput input{skin, window};
        std::vector<int> visited;
        for (std::size_t i = 0; i < c.visited.size(); ++i) {
            input.OnSkinKeyDown(c.arrow);
            visited.push_back(input.keyboardCommand());
            EXPECT_EQ(skin.buttons().currentIndex(), input.keyboardCommand() - 50050);
            EXPECT_EQ(input.pressedIndex(), input.keyboardCommand() - 50050);
        }
        EXPECT_EQ(visited, c.visited) << c.state;
        EXPECT_TRUE(window.posted.empty()) << c.state;
    }
}

TEST_F(SkinKeyboard, EnterPostsTheSelectedCommandOnceAndOnlyAfterASelection) {
    input_.OnSkinKeyDown(key::kEnter);
    input_.OnSkinKeyUp(key::kEnter);
    EXPECT_TRUE(window_.posted.empty());

    walk(key::kRight, 2);  // add files, then search
    input_.OnSkinKeyDown(key::kEnter);
    EXPECT_EQ(input_.pressedIndex(), 1);
    input_.OnSkinKeyUp(key::kEnter);
    EXPECT_EQ(window_.posted, std::vector<int>{50051});
    EXPECT_FALSE(input_.keyboardMode());
    input_.OnSkinKeyDown(key::kEnter);
    input_.OnSkinKeyUp(key::kEnter);
    EXPECT_EQ(window_.posted, std::vector<int>{50051}) << "a second Enter needs a new selection";

    // Up or Down let go clears the pressed button, Left or Right keep it.
    walk(key::kDown, 1);
    EXPECT_EQ(input_.pressedIndex(), -1);
    walk(key::kLeft, 1);
    EXPECT_EQ(input_.pressedIndex(), input_.keyboardCommand() - 50050);

    // Tab in a list hands the keyboard back on play/pause, which Enter toggles every time.
    window_.posted.clear();
    host_.state[sonoxa::kStateSongRows] = 3;  // play needs songs
    input_.takeKeyboardFromList();
    for (int i = 0; i < 2; ++i) {
        input_.OnSkinKeyDown(key::kEnter);
        input_.OnSkinKeyUp(key::kEnter);
    }
    EXPECT_EQ(window_.posted, (std::vector<int>{50062, 50062}));
}

TEST_F(SkinKeyboard, ASelectionDisabledSinceIsNotPosted) {
    host_.state[sonoxa::kStateSongRows] = 3;
    for (int i = 0; i < 8; ++i) {
        input_.OnSkinKeyDown(key::kRight);
    }
    ASSERT_EQ(input_.keyboardCommand(), 50057);
    host_.state[sonoxa::kStateConverting] = 1;  // to MP3 is now gray
    input_.OnSkinKeyDown(key::kEnter);
    input_.OnSkinKeyUp(key::kEnter);
    EXPECT_TRUE(window_.posted.empty());
}

TEST_F(SkinKeyboard, TabFocusesTheListAndPageKeysJumpThePreview) {
    input_.OnSkinKeyDown(key::kTab);
    EXPECT_EQ(window_.listFocused, 1);
    EXPECT_TRUE(input_.keyboardMode());
    // Tab selected no button: Enter has nothing to post.
    input_.OnSkinKeyDown(key::kEnter);
    input_.OnSkinKeyUp(key::kEnter);
    EXPECT_TRUE(window_.posted.empty());
    input_.OnSkinKeyDown(key::kPageUp);
    input_.OnSkinKeyDown(key::kPageDown);
    EXPECT_EQ(window_.jumps, (std::vector<int>{1, -1}));
}

}  // namespace
