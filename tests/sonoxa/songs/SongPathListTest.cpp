#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "sonoxa/songs/SongPathList.h"

namespace {

using Paths = std::vector<std::string>;

TEST(SongPathList, FurtherNamesLieInTheFirstOnesFolder) {
    const struct {
        const char* text;
        bool refuseShortFirst;
        Paths expected;
    } cases[] = {
        {"/m/a.mp3\x01"
         "b.mp3\x01"
         "c d.flac",
         true,
         {"/m/a.mp3", "/m/b.mp3", "/m/c d.flac"}},
        {"/m/a.mp3", true, {"/m/a.mp3"}},
        // Empty names (doubled or trailing separators) are passed over.
        {"/m/a.mp3\x01\x01"
         "b.mp3\x01",
         true,
         {"/m/a.mp3", "/m/b.mp3"}},
        // A first name without a folder gives bare further names.
        {"a.mp3\x01"
         "b.mp3",
         false,
         {"a.mp3", "b.mp3"}},
        // Another start's list needs a first name of three characters or more.
        {"/a\x01"
         "b.mp3",
         true,
         {}},
        {"/a\x01"
         "b.mp3",
         false,
         {"/a", "/b.mp3"}},
        {"", false, {}},
        {"\x01"
         "b.mp3",
         false,
         {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sonoxa::parseSongPathList(c.text, c.refuseShortFirst), c.expected) << c.text;
    }
}

TEST(SongPathList, PathsGoOverOneListPerFolderAndComeBackTheSame) {
    const Paths paths{"/m/a.mp3", "/n/x.flac", "/m/b c.mp3", "/n/y.ogg", "/m/sub/z.wav"};
    Paths unlisted;
    const Paths lists = sonoxa::songPathListsByFolder(paths, unlisted);
    EXPECT_EQ(lists, (Paths{"/m/a.mp3\x01"
                            "b c.mp3",
                            "/n/x.flac\x01"
                            "y.ogg",
                            "/m/sub/z.wav"}));
    EXPECT_TRUE(unlisted.empty());
    Paths back;
    for (const auto& list : lists) {
        const Paths some = sonoxa::parseSongPathList(list, true);
        back.insert(back.end(), some.begin(), some.end());
    }
    std::sort(back.begin(), back.end());
    Paths sorted = paths;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(back, sorted);

    // A name the separator would split, or no file name at all, cannot be listed.
    const Paths odd{
        "/m/a\x01"
        "b.mp3",
        "/m/", "/m/ok.mp3"};
    const Paths oddLists = sonoxa::songPathListsByFolder(odd, unlisted);
    EXPECT_EQ(oddLists, Paths{"/m/ok.mp3"});
    EXPECT_EQ(unlisted, (Paths{"/m/a\x01"
                               "b.mp3",
                               "/m/"}));
}

}  // namespace
