#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "common/abi/CommandIds.h"
#include "sonoxa/skin/Skin.h"
#include "sonoxa/skin/SkinFolder.h"
#include "sonoxa/skin/SurfaceCopy.h"
#include "tests/sonoxa/skin/SkinTestKit.h"
#include "tests/support/MediaFixtures.h"

namespace {

using skintest::RecordingHost;
using sonoxa::Skin;

// The skin the converter is installed with, in both languages.
class DefaultSkin : public testing::TestWithParam<int> {
  protected:
    DefaultSkin() {
        const std::string ini = sonoxa::skinIniName(GetParam());
        skin_.LoadFaces(ini);
        skin_.LoadButtons(ini);
        skin_.LoadListViewPlaces(ini);
        skin_.LoadSliders(ini);
        host_.state[sonoxa::kStateSongRows] = 3;
        skin_.DrawInitialControls();
    }
    RecordingHost host_;
    Skin skin_{host_, testsupport::appFolder() / "Dav2idi"};
};

TEST_P(DefaultSkin, CarriesEveryCommandWhereTheKeyboardExpectsIt) {
    const auto& buttons = skin_.buttons().records();
    // 50050 ... 50072 in order, then the language menu.
    ASSERT_EQ(buttons.size(), 24u);
    for (int i = 0; i < 24; ++i) {
        const auto& b = buttons[static_cast<std::size_t>(i)];
        EXPECT_EQ(b.command, i < 23 ? 50050 + i : sonoxa::cmd::kLanguageMenu);
        if (b.command == 50061) {  // no command of the window: it has no place
            EXPECT_TRUE(b.region.isEmpty());
            continue;
        }
        EXPECT_FALSE(b.region.isEmpty()) << b.command;
        EXPECT_FALSE(b.tip.empty()) << b.command;
        EXPECT_FALSE(b.cursor.isNull()) << b.command;
        // Inside the window, where a click can reach it.
        EXPECT_TRUE(b.region.subtracted(skin_.windowRegion()).isEmpty()) << b.command;
        for (int k = 0; k < i; ++k) {
            EXPECT_FALSE(b.region.intersects(buttons[static_cast<std::size_t>(k)].region))
                << b.command << " overlaps " << buttons[static_cast<std::size_t>(k)].command;
        }
    }
    const bool chinese = GetParam() == 1;
    const std::string& tip = buttons[0].tip;
    const bool beyondAscii = std::any_of(
        tip.begin(), tip.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    EXPECT_EQ(beyondAscii, chinese) << tip;
}

// A user must see a button change when it is pressed, hovered or disabled: the four
// pictures differ pairwise where the button is.
TEST_P(DefaultSkin, EveryLookOfEveryButtonIsDistinct) {
    for (const auto& b : skin_.buttons().records()) {
        const QRect box = b.region.boundingRect();
        if (box.isEmpty()) {
            continue;
        }
        const auto& face = skin_.faceBitmaps(skin_.faceIndexAt(sonoxa::boxCentre(box)));
        const QRect source(QPoint(b.imageLeft, b.imageTop), box.size());
        const QImage looks[] = {face.face.copy(source), face.back.copy(source),
                                face.over.copy(source), face.gray.copy(source)};
        for (int i = 0; i < 4; ++i) {
            for (int k = i + 1; k < 4; ++k) {
                EXPECT_NE(looks[i], looks[k]) << b.command << ": looks " << i << " and " << k;
            }
        }
    }
}

TEST_P(DefaultSkin, SlidersListAndOutline) {
    const auto& sliders = skin_.sliders().records();
    ASSERT_EQ(sliders.size(), 3u);
    EXPECT_EQ(sliders[0].command, 51000);
    EXPECT_EQ(sliders[1].command, 51001);
    EXPECT_EQ(sliders[2].command, 51002);
    EXPECT_TRUE(sliders[0].thumbBitmapUsed && sliders[0].thumbMaskUsed);
    EXPECT_FALSE(sliders[1].thumbMask.isNull());
    EXPECT_TRUE(sliders[2].masked);
    EXPECT_FALSE(sliders[2].region.isEmpty());
    // A masked thumb is drawn by copying the main face over its whole travel box: no button
    // and no subface may lie there.
    for (const auto& s : sliders) {
        if (!s.thumbMaskUsed) {
            continue;
        }
        // The box spans the thumb from its first position to its last. A QRect made from two
        // corners includes both, hence the - 1: with x0 = 10, x1 = 110 and a thumb 12 wide, the
        // right edge is 121 and the width 112.
        const QRect box(QPoint(s.x0, s.y0), QPoint(s.x1 + s.thumbSource.width() - 1,
                                                   s.y1 + s.thumbSource.height() - 1));
        for (const auto& b : skin_.buttons().records()) {
            EXPECT_FALSE(b.region.intersects(box)) << s.command << " over " << b.command;
        }
        for (const auto& sub : skin_.subfaces()) {
            // The shown flag is tested first, so the region of a hidden subface is never
            // dereferenced.
            EXPECT_FALSE(sub.shown != 0 && sub.region->intersects(box)) << s.command;
        }
    }
    ASSERT_FALSE(skin_.listViewPlaces().empty());
    const auto& place = skin_.listViewPlaces()[0];
    // QRegion takes a width and a height, so the place's right and bottom edges are turned into
    // differences.
    EXPECT_TRUE(QRegion(place.left, place.top, place.right - place.left, place.bottom - place.top)
                    .subtracted(skin_.windowRegion())
                    .isEmpty());
    // One subface shown and widening the outline below the main face, one hidden.
    ASSERT_EQ(skin_.subfaces().size(), 2u);
    EXPECT_NE(skin_.subfaces()[0].shown, 0);
    EXPECT_EQ(skin_.subfaces()[1].shown, 0);
    EXPECT_GT(skin_.height(), skin_.mainFace().face.height());
}

// The Chinese skin's painted words are Chinese: where a word is painted its pictures differ
// from the English skin's, and where none is they are the same.
TEST(DefaultSkinFiles, TheChineseSkinPaintsItsOwnWords) {
    RecordingHost host;
    Skin english(host, testsupport::appFolder() / "Dav2idi");
    Skin chinese(host, testsupport::appFolder() / "Dav2idi");
    english.LoadFaces(sonoxa::skinIniName(0));
    english.LoadButtons(sonoxa::skinIniName(0));
    chinese.LoadFaces(sonoxa::skinIniName(1));
    const auto picture = [](Skin& skin, const sonoxa::SkinButton& b) {
        const QRect box = b.region.boundingRect();
        const auto& face = skin.faceBitmaps(skin.faceIndexAt(sonoxa::boxCentre(box)));
        return face.face.copy(QRect(QPoint(b.imageLeft, b.imageTop), box.size()));
    };
    for (const auto& b : english.buttons().records()) {
        if (b.region.isEmpty()) {
            continue;
        }
        // "Stop", "Songs" and "URLs" are the words painted on buttons.
        const bool worded = b.command == sonoxa::cmd::kStopConversion ||
                            b.command == sonoxa::cmd::kShowSongList ||
                            b.command == sonoxa::cmd::kShowUrlList;
        EXPECT_EQ(picture(english, b) != picture(chinese, b), worded) << b.command;
    }
    // "CONVERT TO" above the format buttons, and the title.
    for (const QRect& words : {QRect(420, 100, 112, 20), QRect(110, 8, 120, 20)}) {
        EXPECT_NE(english.mainFace().face.copy(words), chinese.mainFace().face.copy(words))
            << words.x();
    }
}

TEST(DefaultSkinFiles, SplashPicturesShipWithTheSkin) {
    const auto folder = testsupport::appFolder() / "Dav2idi" / "SKINS";
    for (const char* name : {"splash_en.bmp", "splash_cn.bmp"}) {
        EXPECT_FALSE(sonoxa::loadSkinBitmap(folder, name).isNull()) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, DefaultSkin, testing::Values(0, 1),
                         [](const auto& tc) { return tc.param == 0 ? "English" : "Chinese"; });

}  // namespace
