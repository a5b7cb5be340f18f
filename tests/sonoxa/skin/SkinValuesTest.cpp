/*
 * Checks how skin text becomes numbers, colours, lists and shortened tips. FieldReader keeps its
 * place in the line, so the order of the calls in a test is part of what is tested.
 */
#include <gtest/gtest.h>

#include <climits>

#include "sonoxa/skin/SkinValues.h"

namespace {

using sonoxa::FieldReader;

TEST(SkinValues, NumbersSkipExactlyOneCharacterAfterThem) {
    FieldReader f(" 12,-3;+4,,7x8");
    EXPECT_EQ(f.number(), 12);
    EXPECT_EQ(f.number(), -3);
    EXPECT_EQ(f.number(), 4);
    // The second comma is where a number should be: nothing is read there but the comma.
    EXPECT_EQ(f.number(), 0);
    EXPECT_EQ(f.number(), 7);
    // The x after 7 is the one character skipped, so 8 is read from right behind it.
    EXPECT_EQ(f.number(), 8);
    EXPECT_EQ(f.number(), 0);  // past the end: zeroes
    EXPECT_EQ(f.text(), "");
}

TEST(SkinValues, TextsRunToTheCommaUntrimmed) {
    FieldReader f(" Play it ,hand.cur,MASK");
    EXPECT_EQ(f.text(), " Play it ");
    EXPECT_EQ(f.text(), "hand.cur");
    EXPECT_EQ(f.text(), "MASK");
    EXPECT_EQ(f.text(), "");
}

TEST(SkinValues, NumbersSaturate) {
    FieldReader f("99999999999,-99999999999");
    EXPECT_EQ(f.number(), INT_MAX);
    EXPECT_EQ(f.number(), INT_MIN);
}

TEST(SkinValues, ColoursAreRedGreenBlueModulo256) {
    FieldReader f("255,0,255,256,-1,300");
    EXPECT_EQ(f.colour(), qRgb(255, 0, 255));
    // 256 wraps to 0, -1 to 255 and 300 to 300 - 256 = 44.
    EXPECT_EQ(f.colour(), qRgb(0, 255, 44));
    EXPECT_EQ(sonoxa::skinColour(1, 2, 3), qRgb(1, 2, 3));
}

TEST(SkinValues, SplitNumbersSkipsEmptyFields) {
    EXPECT_EQ(sonoxa::splitNumbers("0,10,,20,300,,400"), (std::vector<int>{0, 10, 20, 300, 400}));
    EXPECT_EQ(sonoxa::splitNumbers(",,"), std::vector<int>{});
    EXPECT_EQ(sonoxa::splitNumbers(" 5x,-6"), (std::vector<int>{5, -6}));
}

TEST(SkinValues, TipsAreCutByCharactersNotBytes) {
    EXPECT_EQ(sonoxa::truncateUtf8("abc", 5), "abc");
    EXPECT_EQ(sonoxa::truncateUtf8("abc", 0), "");
    // Each Chinese character takes three bytes in UTF-8, so a limit of 2 keeps four bytes here.
    EXPECT_EQ(sonoxa::truncateUtf8("a播放b", 2), "a播");
    EXPECT_EQ(sonoxa::truncateUtf8("播放", 2), "播放");
}

}  // namespace
