/*
 * Checks a file lookup that falls back to a name differing in case, and a replacement of a path's
 * ending by character count.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/fs/FileLookup.h"
#include "tests/support/TempDir.h"

namespace {

TEST(FileLookup, FindsNamesWithoutRegardToCaseButPrefersTheExactOne) {
    testsupport::TempDir dir;
    std::ofstream(dir / "CLIP.MP3") << "x";
    EXPECT_EQ(platform::findIgnoringCase(dir / "clip.mp3"), dir / "CLIP.MP3");
    EXPECT_FALSE(platform::findIgnoringCase(dir / "clip.mp2"));
    EXPECT_FALSE(platform::findIgnoringCase(dir / "nowhere" / "clip.mp3"));
    // Both spellings now exist side by side, which needs a case-sensitive file system.
    std::ofstream(dir / "clip.mp3") << "y";
    EXPECT_EQ(platform::findIgnoringCase(dir / "clip.mp3"), dir / "clip.mp3");
}

TEST(FileLookup, ReplacesTheLastThreeCharacters) {
    // The extension plays no part: clip.ts loses its dot too and becomes clipmp3, while ab is too
    // short to lose anything and gets mp3 appended.
    const std::pair<const char*, const char*> cases[] = {{"/q/clip.mpg", "/q/clip.mp3"},
                                                         {"/q/clip.MPG", "/q/clip.mp3"},
                                                         {"/q/clip.ts", "/q/clipmp3"},
                                                         {"ab", "abmp3"}};
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(platform::replaceLastThree(in, "mp3"), out) << in;
    }
}

}  // namespace
